/*
 * Pins every address built by the pages helpers and how requestKind classifies it. The shared
 * constants stand in for a school host with port, a media host, an empty code, a student number, a
 * password digest and a key. The first test compares whole strings, so parameter order, name
 * spelling and percent-encoding are all fixed. The second test checks the Read or Record kind,
 * including for hand-written addresses with odd case, misleading queries, unknown paths or no
 * address form at all.
 */
#include "net/ServerPages.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

namespace pages = qk::net::pages;

namespace {

// The port stays part of the host and appears verbatim after the scheme.
const QString school = QStringLiteral("school.example:8080");
const QString media = QStringLiteral("media.example");
// A null code still produces "Code=" with an empty value; the parameter is not dropped.
const QString noCode;
const QString sn = QStringLiteral("123456");
// This is the same digest PasswordForRequest is expected to give for "secret" with the salt used
// in its test.
const QString digest = QStringLiteral("163a665064bc2b0db89cf38d336453c1");
const QString key = QStringLiteral("4711");
// Decodes UTF-8 literals, so Chinese values reach the builders the same way the inputs do
// elsewhere.
const QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Every address the program sends, exactly as the servers expect it.
TEST(ServerPages, EveryPageHasItsParametersInOrder)
{
    // The comparison is exact, so several quirks are fixed by it. Some pages spell "key" and
    // classList1 spells "Key". saveFeedBack sends its digest argument as key and the request key
    // as key2. checkFile writes "GroupID=" for an empty group but omits the parameter for nullopt.
    // videoAddress drops the group path segment when it is empty. The last three cases show values
    // percent-encoded as UTF-8 ("S 01" becomes "S%2001"), while hyphens in a token stay as they
    // are.
    const std::pair<QString, const char*> table[] = {
        {pages::stuLogin(school, noCode, sn, digest, key),
         "http://school.example:8080/"
         "StuLogin.aspx?Code=&StuSN=123456&StuPass=163a665064bc2b0db89cf38d336453c1&key=4711"},
        {pages::classList1(school, noCode, sn, digest, key),
         "http://school.example:8080/"
         "ClassList1.aspx?Code=&StuSN=123456&StuPass=163a665064bc2b0db89cf38d336453c1&Key=4711"},
        {pages::correctionStuLogin(school, noCode, sn, s("1f8d6bd8ab1d6ed0b8e99f9e9dd9d7ff"), key),
         "http://school.example:8080/correction/StuLogin.aspx?Code=&StuID=123456"
         "&Token=1f8d6bd8ab1d6ed0b8e99f9e9dd9d7ff&key=4711"},
        {pages::classList2(school, noCode, sn, digest, s("G7"), s("C42"), key),
         "http://school.example:8080/ClassList2.aspx?Code=&StuSN=123456&StuPass=163a665064bc2b0db89cf38d336453c1"
         "&GroupID=G7&ClassID=C42&key=4711"},
        {pages::getClassPoint(school, noCode, sn, digest, s("C42"), key),
         "http://school.example:8080/GetClassPoint.aspx?Code=&StuSN=123456&StuPass=163a665064bc2b0db89cf38d336453c1"
         "&ClassID=C42&key=4711"},
        {pages::movieList(school, noCode, sn, digest, s("M9"), s("C42"), key),
         "http://school.example:8080/MovieList.aspx?Code=&StuSN=123456&StuPass=163a665064bc2b0db89cf38d336453c1"
         "&MovieID=M9&ClassID=C42&key=4711"},
        {pages::checkPoint(school, noCode, sn, digest, s("M9"), s("C42"), key),
         "http://school.example:8080/CheckPoint.aspx?Code=&StuSN=123456&StuPass=163a665064bc2b0db89cf38d336453c1"
         "&MovieID=M9&ClassID=C42&key=4711"},
        {pages::saveStuLoginSchool(school, noCode, sn, digest, s("M9"), s("C42"), s("1"), key),
         "http://school.example:8080/SaveStuLogin.aspx?Code=&StuSN=123456&StuPass=163a665064bc2b0db89cf38d336453c1"
         "&MovieID=M9&ClassID=C42&Flag=1&key=4711"},
        {pages::saveStuLogoutSchool(school, noCode, sn, digest, s("M9"), s("C42"), s("0"), key),
         "http://school.example:8080/SaveStuLogout.aspx?Code=&StuSN=123456&StuPass=163a665064bc2b0db89cf38d336453c1"
         "&MovieID=M9&ClassID=C42&Flag=0&key=4711"},
        {pages::saveStuLoginMedia(media, sn, s("M9"), s("C42"), s("1"), s("1.1.6"), s("L059"), key),
         "http://media.example/SaveStuLogin.aspx?StuSN=123456&MovieID=M9&ClassID=C42&Flag=1&Version=1.1.6"
         "&CustID=L059&key=4711"},
        {pages::keepSession(media, key), "http://media.example/KeepSession.aspx?key=4711"},
        {pages::checkFile(media, s("12345"), key, s("L059"), s("G01")),
         "http://media.example/CheckFile.aspx?ID=12345&key=4711&Cust=L059&GroupID=G01"},
        {pages::checkFile(media, s("12345"), key, s("L059"), QString()),
         "http://media.example/CheckFile.aspx?ID=12345&key=4711&Cust=L059&GroupID="},
        {pages::checkFile(media, s("12345.mkv"), key, s("L028"), std::nullopt),
         "http://media.example/CheckFile.aspx?ID=12345.mkv&key=4711&Cust=L028"},
        {pages::videoAddress(media, s("L059"), s("G01"), s("12345.mp4"),
                             s("123456-048275a5db27d305b0a343b303e74d33-4711")),
         "http://media.example/LocalUser/L059/G01/12345.mp4?token=123456-048275a5db27d305b0a343b303e74d33-4711"},
        {pages::videoAddress(media, s("L059"), QString(), s("12345.mp4"), s("123456-0123-4711")),
         "http://media.example/LocalUser/L059/12345.mp4?token=123456-0123-4711"},
        {pages::playerMovie(media), "http://media.example/StrobeMediaPlayback.swf"},
        {pages::saveFeedBack(media, sn, 3, QString(), s("L059"), s("7ad80a6ab850c4236c7ec882ea8fc9ca"), s("Win8.1"),
                             key),
         "http://media.example/SaveFeedBack.aspx?StuSN=123456&Option=3&MoreText=&CustID=L059"
         "&key=7ad80a6ab850c4236c7ec882ea8fc9ca&WinVer=Win8.1&key2=4711"},
        // Values that would cut or break a plain concatenation arrive intact.
        {pages::stuLogin(school, s("12"), s("S 01"), s("a&b#c+d%"), key),
         "http://school.example:8080/StuLogin.aspx?Code=12&StuSN=S%2001&StuPass=a%26b%23c%2Bd%25&key=4711"},
        {pages::saveFeedBack(media, sn, 5, s("太快&聽不清"), s("L059"), s("7ad80a6ab850c4236c7ec882ea8fc9ca"),
                             s("10.0"), key),
         "http://media.example/SaveFeedBack.aspx?StuSN=123456&Option=5"
         "&MoreText=%E5%A4%AA%E5%BF%AB%26%E8%81%BD%E4%B8%8D%E6%B8%85&CustID=L059"
         "&key=7ad80a6ab850c4236c7ec882ea8fc9ca&WinVer=10.0&key2=4711"},
        {pages::videoAddress(media, s("L059"), s("G 1"), s("第1課.mp4"), s("1-ab-2")),
         "http://media.example/LocalUser/L059/G%201/%E7%AC%AC1%E8%AA%B2.mp4?token=1-ab-2"},
    };
    // fromLatin1 is enough because every expected address is plain ASCII once encoded.
    for (const auto& [url, expected] : table)
        EXPECT_EQ(url, QString::fromLatin1(expected));
}

// The transport keeps a connection for reads and never repeats a record: a page counted on the
// server must never be taken for a read, whatever the case of its path; an unknown page is a record.
TEST(ServerPages, EveryPageKnowsWhetherARepeatChangesAnything)
{
    using pages::RequestKind;
    // The kind is judged by the page name in the path, whatever its case. Reads are the listing,
    // login, session and file-check pages; CheckPoint and the Save pages are records. Anything
    // unrecognised falls to Record, the side that is never repeated, so a wrong guess cannot send
    // a record twice.
    const std::pair<QString, RequestKind> table[] = {
        {pages::stuLogin(school, noCode, sn, digest, key), RequestKind::Read},
        {pages::classList1(school, noCode, sn, digest, key), RequestKind::Read},
        {pages::correctionStuLogin(school, noCode, sn, digest, key), RequestKind::Read},
        {pages::classList2(school, noCode, sn, digest, s("G7"), s("C42"), key), RequestKind::Read},
        {pages::getClassPoint(school, noCode, sn, digest, s("C42"), key), RequestKind::Read},
        {pages::movieList(school, noCode, sn, digest, s("M9"), s("C42"), key), RequestKind::Read},
        {pages::keepSession(media, key), RequestKind::Read},
        {pages::checkFile(media, s("12345"), key, s("L059"), s("G01")), RequestKind::Read},
        {pages::checkPoint(school, noCode, sn, digest, s("M9"), s("C42"), key), RequestKind::Record},
        {pages::saveStuLoginSchool(school, noCode, sn, digest, s("M9"), s("C42"), s("1"), key), RequestKind::Record},
        {pages::saveStuLogoutSchool(school, noCode, sn, digest, s("M9"), s("C42"), s("0"), key), RequestKind::Record},
        {pages::saveStuLoginMedia(media, sn, s("M9"), s("C42"), s("1"), s("1.1.6"), s("L059"), key),
         RequestKind::Record},
        {pages::saveFeedBack(media, sn, 3, QString(), s("L059"), digest, s("10.0"), key), RequestKind::Record},
        {s("http://school.example/savestulogout.aspx?Code=&StuSN=1"), RequestKind::Record},
        {s("http://school.example/SAVESTULOGIN.ASPX"), RequestKind::Record},
        {s("http://school.example/Other.aspx?StuSN=1"), RequestKind::Record},
        // A read's name in the query does not make a record a read.
        {s("http://school.example/SaveStuLogin.aspx?next=/MovieList.aspx"), RequestKind::Record},
        {s("http://school.example/correction/SaveStuLogin.aspx"), RequestKind::Record},
        {s("not an address"), RequestKind::Record},
        {s("http://media.example/KEEPSESSION.aspx?key=1"), RequestKind::Read},
    };
    // The address is printed on failure, since the kind alone does not show which case failed.
    for (const auto& [url, kind] : table)
        EXPECT_EQ(pages::requestKind(url), kind) << url.toStdString();
}

} // namespace
