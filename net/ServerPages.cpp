/*
 * Assembles the http addresses of the servers' pages and sorts a finished address into either the
 * pages a server counts on arrival or the ones it only reads. Each page function starts a Url with
 * host, path and first parameter, then appends the rest in a fixed order. Only values are
 * percent-encoded as UTF-8; host, paths and keys are written as they stand.
 */
#include "net/ServerPages.h"

#include "net/UrlEncode.h"

namespace qk::net::pages {

namespace {

// "http://" + host + path with its first key + value, then "&key=value" per parameter, in order.
class Url {
public:
    Url(const QString& host, QStringView pathAndFirstKey, const QString& firstValue)
        : m_text(u"http://" + host + pathAndFirstKey + UrlEncodeUtf8(firstValue))
    {
    }

    Url& add(QStringView key, const QString& value)
    {
        // Keys are appended unencoded, so they must be plain URL-safe text. add returns the Url so
        // that calls chain.
        m_text += u'&' + key + u'=' + UrlEncodeUtf8(value);
        return *this;
    }

    QString text() const { return m_text; }

private:
    QString m_text;
};

// The pages whose parameters are the student's credentials, a lesson and a class.
Url lessonPage(QStringView path, const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
               const QString& movieID, const QString& classID)
{
    // The parameter order is fixed: the first value, then StuSN, StuPass, MovieID and ClassID.
    // Callers append anything further after these.
    Url url(host, path, code);
    url.add(u"StuSN", stuSN).add(u"StuPass", stuPass).add(u"MovieID", movieID).add(u"ClassID", classID);
    return url;
}

// The pages a server counts on arrival. Paths are matched without regard to case, as the servers'
// own do.
constexpr QStringView kRecordPaths[] = {u"/CheckPoint.aspx", u"/SaveStuLogin.aspx", u"/SaveStuLogout.aspx",
                                        u"/SaveFeedBack.aspx"};
// Only whole paths match, so a trailing slash or an extra segment puts a path outside both lists.
constexpr QStringView kReadPaths[] = {u"/StuLogin.aspx",    u"/ClassList1.aspx",    u"/correction/StuLogin.aspx",
                                      u"/ClassList2.aspx",  u"/GetClassPoint.aspx", u"/MovieList.aspx",
                                      u"/KeepSession.aspx", u"/CheckFile.aspx"};

// The path of "scheme://authority/path?query", or empty.
QStringView pathOf(const QString& url)
{
    // Without a scheme separator there is no path, and the empty result matches no entry in either
    // list.
    const qsizetype scheme = url.indexOf(u"://");
    if (scheme < 0)
        return {};
    const qsizetype start = url.indexOf(u'/', scheme + 3);
    if (start < 0)
        return {};
    const qsizetype end = url.indexOf(u'?', start);
    return QStringView(url).mid(start, end < 0 ? -1 : end - start);
}

} // namespace

RequestKind requestKind(const QString& url)
{
    const QStringView path = pathOf(url);
    // Record paths are checked first, so a path listed in both arrays would count as a Record.
    for (QStringView record : kRecordPaths) {
        if (path.compare(record, Qt::CaseInsensitive) == 0)
            return RequestKind::Record;
    }
    for (QStringView read : kReadPaths) {
        if (path.compare(read, Qt::CaseInsensitive) == 0)
            return RequestKind::Read;
    }
    // Unknown paths, including an empty one, fall back to Record, so a page missing from both
    // lists is treated as counted.
    return RequestKind::Record;
}

QString stuLogin(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                 const QString& key)
{
    return Url(host, u"/StuLogin.aspx?Code=", code)
        .add(u"StuSN", stuSN)
        .add(u"StuPass", stuPass)
        .add(u"key", key)
        .text();
}

QString classList1(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                   const QString& key)
{
    // This page's key parameter is spelled "Key", unlike the "key" of the others, and it is sent
    // as written.
    return Url(host, u"/ClassList1.aspx?Code=", code)
        .add(u"StuSN", stuSN)
        .add(u"StuPass", stuPass)
        .add(u"Key", key)
        .text();
}

QString correctionStuLogin(const QString& host, const QString& code, const QString& stuID, const QString& token,
                           const QString& key)
{
    // The correction login identifies the student by StuID and a token instead of StuSN and
    // StuPass.
    return Url(host, u"/correction/StuLogin.aspx?Code=", code)
        .add(u"StuID", stuID)
        .add(u"Token", token)
        .add(u"key", key)
        .text();
}

QString classList2(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                   const QString& groupID, const QString& classID, const QString& key)
{
    return Url(host, u"/ClassList2.aspx?Code=", code)
        .add(u"StuSN", stuSN)
        .add(u"StuPass", stuPass)
        .add(u"GroupID", groupID)
        .add(u"ClassID", classID)
        .add(u"key", key)
        .text();
}

QString getClassPoint(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                      const QString& classID, const QString& key)
{
    return Url(host, u"/GetClassPoint.aspx?Code=", code)
        .add(u"StuSN", stuSN)
        .add(u"StuPass", stuPass)
        .add(u"ClassID", classID)
        .add(u"key", key)
        .text();
}

QString movieList(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                  const QString& movieID, const QString& classID, const QString& key)
{
    // The lesson parameters come before key. Only the path differs from checkPoint below.
    return lessonPage(u"/MovieList.aspx?Code=", host, code, stuSN, stuPass, movieID, classID).add(u"key", key).text();
}

QString checkPoint(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                   const QString& movieID, const QString& classID, const QString& key)
{
    return lessonPage(u"/CheckPoint.aspx?Code=", host, code, stuSN, stuPass, movieID, classID).add(u"key", key).text();
}

QString saveStuLoginSchool(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                           const QString& movieID, const QString& classID, const QString& flag, const QString& key)
{
    // Flag follows the lesson parameters and precedes key. The logout builder below uses the same
    // order.
    return lessonPage(u"/SaveStuLogin.aspx?Code=", host, code, stuSN, stuPass, movieID, classID)
        .add(u"Flag", flag)
        .add(u"key", key)
        .text();
}

QString saveStuLogoutSchool(const QString& host, const QString& code, const QString& stuSN, const QString& stuPass,
                            const QString& movieID, const QString& classID, const QString& flag, const QString& key)
{
    return lessonPage(u"/SaveStuLogout.aspx?Code=", host, code, stuSN, stuPass, movieID, classID)
        .add(u"Flag", flag)
        .add(u"key", key)
        .text();
}

QString saveStuLoginMedia(const QString& mediaHost, const QString& stuSN, const QString& movieID,
                          const QString& classID, const QString& flag, const QString& version, const QString& custID,
                          const QString& key)
{
    // The media server's variant takes no code or password, and StuSN is its first parameter.
    return Url(mediaHost, u"/SaveStuLogin.aspx?StuSN=", stuSN)
        .add(u"MovieID", movieID)
        .add(u"ClassID", classID)
        .add(u"Flag", flag)
        .add(u"Version", version)
        .add(u"CustID", custID)
        .add(u"key", key)
        .text();
}

QString keepSession(const QString& mediaHost, const QString& key)
{
    return Url(mediaHost, u"/KeepSession.aspx?key=", key).text();
}

QString checkFile(const QString& mediaHost, const QString& id, const QString& key, const QString& cust,
                  const std::optional<QString>& groupID)
{
    Url url(mediaHost, u"/CheckFile.aspx?ID=", id);
    url.add(u"key", key).add(u"Cust", cust);
    // GroupID is left out only when no value is given. An empty string still adds "GroupID=".
    if (groupID)
        url.add(u"GroupID", *groupID);
    return url.text();
}

QString videoAddress(const QString& mediaHost, const QString& custCode, const QString& folder, const QString& fileName,
                     const QString& token)
{
    QString url = u"http://" + mediaHost + u"/LocalUser/" + UrlEncodeUtf8(custCode) + u'/';
    if (!folder.isEmpty())
        url += UrlEncodeUtf8(folder) + u'/';
    return url + UrlEncodeUtf8(fileName) + u"?token=" + UrlEncodeUtf8(token);
}

QString playerMovie(const QString& mediaHost)
{
    // No parameters and no encoding: the player file sits at the media host's root.
    return u"http://" + mediaHost + u"/StrobeMediaPlayback.swf";
}

QString saveFeedBack(const QString& mediaHost, const QString& stuSN, int option, const QString& moreText,
                     const QString& custID, const QString& keyDigest, const QString& winVer, const QString& key2)
{
    // The option number is sent in decimal. The parameter named key carries keyDigest, and key2
    // comes last.
    return Url(mediaHost, u"/SaveFeedBack.aspx?StuSN=", stuSN)
        .add(u"Option", QString::number(option))
        .add(u"MoreText", moreText)
        .add(u"CustID", custID)
        .add(u"key", keyDigest)
        .add(u"WinVer", winVer)
        .add(u"key2", key2)
        .text();
}

} // namespace qk::net::pages
