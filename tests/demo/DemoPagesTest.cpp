/*
 * Checks the replies of the demo school and media servers' .aspx pages. Each parameterized case
 * sends one request to the site it names, then expects status 200 and the exact body. Refusals
 * therefore show as page bodies such as "-1", "0" or an empty reply, not as HTTP errors. The later
 * tests send several requests in order against the fixture's shared server state. They cover
 * spending points and the free re-watch window under the fixture's clock, the reset page, survey
 * storage in a JSON-lines file, Big5 replies, and the request log with its credentials masked.
 */
#include "DemoFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace qk::demo::test {
namespace {

// Digest of the default password. The login cases show it is accepted as StuPass only with an
// empty Code, in lower case. With Code=1237 the plain password is expected instead.
const std::string kPass = passwordDigest();
// Credentials of student 123456, reused by most school pages. Each case adds its own parameters
// and key after them.
const std::string kAuth = "Code=&StuSN=123456&StuPass=" + kPass;

// One page case: schoolSite chooses between the school() and media() helpers, and reply is the
// exact body expected.
struct PageCase {
    const char* name;
    bool schoolSite;
    std::string target;
    std::string reply;
};

std::ostream& operator<<(std::ostream& os, const PageCase& c)
{
    return os << c.name;
}

class PageReplies : public DemoServerTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageReplies, AnswerAsTheServersDo)
{
    const PageCase& c = GetParam();
    const auto result = c.schoolSite ? school(c.target) : media(c.target);
    // On a transport failure, the message prints httplib's error name instead of a bare false.
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, c.reply);
}

// Correct requests, and bad ones answered with the page's refusal.
INSTANTIATE_TEST_SUITE_P(
    School, PageReplies,
    ::testing::Values(
        PageCase{"LoginWithSaltedDigest", true, "/StuLogin.aspx?" + kAuth + "&key=0", "1,王小明"},
        PageCase{"LoginWrongDigest", true,
                 "/StuLogin.aspx?Code=&StuSN=123456&StuPass=" + passwordDigest(QStringLiteral("1235")) + "&key=7",
                 "-1"},
        PageCase{"LoginDigestInUpperCase", true,
                 "/StuLogin.aspx?Code=&StuSN=123456&StuPass=" + QString::fromStdString(kPass).toUpper().toStdString() +
                     "&key=7",
                 "-1"},
        PageCase{"LoginWebEditionPlainPassword", true, "/StuLogin.aspx?Code=1237&StuSN=123456&StuPass=1234&key=7",
                 "1,王小明"},
        PageCase{"LoginWebEditionRefusesDigest", true,
                 "/StuLogin.aspx?Code=1237&StuSN=123456&StuPass=" + kPass + "&key=7", "-1"},
        PageCase{"LoginUnknownStudent", true, "/StuLogin.aspx?Code=&StuSN=999999&StuPass=" + kPass + "&key=7", "-1"},
        PageCase{"LoginWithoutCode", true, "/StuLogin.aspx?StuSN=123456&StuPass=" + kPass + "&key=7", "-1"},
        PageCase{"LoginWithoutPassword", true, "/StuLogin.aspx?Code=&StuSN=123456&key=7", "-1"},
        PageCase{"LoginWithoutKey", true, "/StuLogin.aspx?" + kAuth, "-1"},
        PageCase{"LoginKeyWithLeadingZero", true, "/StuLogin.aspx?" + kAuth + "&key=07", "-1"},
        PageCase{"LoginKeyTooLarge", true, "/StuLogin.aspx?" + kAuth + "&key=1000000", "-1"},
        PageCase{"LoginBrokenEscapes", true, "/StuLogin.aspx?Code=%ZZ&StuSN=%&StuPass=%E4%B8&key=%", "-1"},
        PageCase{"ClassList", true, "/ClassList1.aspx?" + kAuth + "&Key=5",
                 "G01;C101;V101,數學<br/>G01;C102,英文<br/>"},
        PageCase{"ClassListNeedsCapitalKey", true, "/ClassList1.aspx?" + kAuth + "&key=5", ""},
        PageCase{"ClassListOfStudentWithoutClasses", true,
                 "/ClassList1.aspx?Code=&StuSN=234567&StuPass=" + passwordDigest(QStringLiteral("5678")) + "&Key=5",
                 ""},
        PageCase{"Lessons", true, "/ClassList2.aspx?" + kAuth + "&GroupID=G01&ClassID=C101&key=5",
                 "第1週 甲,C101,M1,2<br/>第2週 乙,C101,M2,5"},
        PageCase{"LessonsOfWrongGroup", true, "/ClassList2.aspx?" + kAuth + "&GroupID=G02&ClassID=C101&key=5", ""},
        PageCase{"LessonsOfClassNotTaken", true, "/ClassList2.aspx?" + kAuth + "&GroupID=G02&ClassID=C201&key=5", ""},
        PageCase{"LessonsWithoutGroup", true, "/ClassList2.aspx?" + kAuth + "&ClassID=C101&key=5", ""},
        PageCase{"Points", true, "/GetClassPoint.aspx?" + kAuth + "&ClassID=C101&key=5", "2"},
        PageCase{"PointsNoneLeft", true, "/GetClassPoint.aspx?" + kAuth + "&ClassID=C102&key=5", "0"},
        PageCase{"PointsOfClassNotTaken", true, "/GetClassPoint.aspx?" + kAuth + "&ClassID=C201&key=5", "0"},
        PageCase{"Disks", true, "/MovieList.aspx?" + kAuth + "&MovieID=M1&ClassID=C101&key=5",
                 "1,101,第一片<br/>2,102,第二片"},
        PageCase{"DisksOfMovieInOtherClass", true, "/MovieList.aspx?" + kAuth + "&MovieID=M3&ClassID=C101&key=5", ""},
        PageCase{"DisksWithoutMovie", true, "/MovieList.aspx?" + kAuth + "&ClassID=C101&key=5", ""},
        PageCase{"CostOfFirstViewing", true, "/CheckPoint.aspx?" + kAuth + "&MovieID=M1&ClassID=C101&key=5", "1"},
        PageCase{"CostOfUnknownMovie", true, "/CheckPoint.aspx?" + kAuth + "&MovieID=M9&ClassID=C101&key=5", "0"},
        PageCase{"StartWithoutFlag", true, "/SaveStuLogin.aspx?" + kAuth + "&MovieID=M1&ClassID=C101&key=5", "0"},
        PageCase{"EndRecord", true, "/SaveStuLogout.aspx?" + kAuth + "&MovieID=M1&ClassID=C101&Flag=2&key=5", "1"},
        PageCase{"EndRecordWrongPassword", true,
                 "/SaveStuLogout.aspx?Code=&StuSN=123456&StuPass=x&MovieID=M1&ClassID=C101&Flag=2&key=5", "0"},
        // 2024-03-09 is the fake clock's date.
        PageCase{"CorrectionLogin", true,
                 "/correction/StuLogin.aspx?Code=&StuID=123456&Token=" +
                     md5(kTokenWord + QStringLiteral("12345620240309")) + "&key=3",
                 "1234</col>王小明</col>"},
        PageCase{"CorrectionLoginYesterdaysToken", true,
                 "/correction/StuLogin.aspx?Code=&StuID=123456&Token=" +
                     md5(kTokenWord + QStringLiteral("12345620240308")) + "&key=3",
                 "-1"},
        PageCase{"CorrectionLoginUnknownStudent", true,
                 "/correction/StuLogin.aspx?Code=&StuID=999999&Token=" +
                     md5(kTokenWord + QStringLiteral("99999920240309")) + "&key=3",
                 "-1"}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Media-site pages. CheckFile joins a numeric ID with the GroupID folder, needs an explicit ".mkv"
// without a group, and answers "0" for traversal, links leading outside, or a missing Cust.
// StartRecord refuses Version "1.1" while accepting "1.1.6". The survey key must be md5 of the
// student number plus the survey salt. Option 8 and a missing key2 are refused.
INSTANTIATE_TEST_SUITE_P(
    Media, PageReplies,
    ::testing::Values(
        PageCase{"KeepSession", false, "/KeepSession.aspx?key=999999", "1"},
        PageCase{"KeepSessionWithoutKey", false, "/KeepSession.aspx", "0"},
        PageCase{"CheckFileInFolder", false, "/CheckFile.aspx?ID=101&key=1&Cust=L059&GroupID=V101", "1"},
        PageCase{"CheckFileMissing", false, "/CheckFile.aspx?ID=102&key=1&Cust=L059&GroupID=V101", "0"},
        PageCase{"CheckFileWrongFolder", false, "/CheckFile.aspx?ID=101&key=1&Cust=L059&GroupID=", "0"},
        PageCase{"CheckFileMkvWithoutGroup", false, "/CheckFile.aspx?ID=301.mkv&key=1&Cust=L059", "1"},
        PageCase{"CheckFileMkvAsNumber", false, "/CheckFile.aspx?ID=301&key=1&Cust=L059&GroupID=", "0"},
        PageCase{"CheckFileTraversalInId", false, "/CheckFile.aspx?ID=..%2Foutside&key=1&Cust=L059&GroupID=", "0"},
        PageCase{"CheckFileTraversalInGroup", false, "/CheckFile.aspx?ID=outside&key=1&Cust=L059&GroupID=..", "0"},
        PageCase{"CheckFileLinkOutside", false, "/CheckFile.aspx?ID=escape&key=1&Cust=L059&GroupID=", "0"},
        PageCase{"CheckFileWithoutCustomer", false, "/CheckFile.aspx?ID=101&key=1&GroupID=V101", "0"},
        PageCase{"StartRecord", false,
                 "/SaveStuLogin.aspx?StuSN=123456&MovieID=M1&ClassID=C101&Flag=2&Version=1.1.6&CustID=L059&key=4", "1"},
        PageCase{"StartRecordBadVersion", false,
                 "/SaveStuLogin.aspx?StuSN=123456&MovieID=M1&ClassID=C101&Flag=2&Version=1.1&CustID=L059&key=4", "0"},
        PageCase{"StartRecordWithoutCustomer", false,
                 "/SaveStuLogin.aspx?StuSN=123456&MovieID=M1&ClassID=C101&Flag=2&Version=1.1.6&key=4", "0"},
        PageCase{"EndRecordWithReplacedHost", false,
                 "/SaveStuLogout.aspx?" + kAuth + "&MovieID=M1&ClassID=C101&Flag=1&key=5", "1"},
        PageCase{"Survey", false,
                 "/SaveFeedBack.aspx?StuSN=123456&Option=7&MoreText=&CustID=L001&key=" +
                     md5(QStringLiteral("123456") + kSurveySalt) + "&WinVer=10.0&key2=12",
                 "1"},
        PageCase{"SurveyWrongKey", false,
                 "/SaveFeedBack.aspx?StuSN=123456&Option=7&MoreText=&CustID=L001&key=" + md5(QStringLiteral("123456")) +
                     "&WinVer=10.0&key2=12",
                 "0"},
        PageCase{"SurveyOptionOutOfRange", false,
                 "/SaveFeedBack.aspx?StuSN=123456&Option=8&MoreText=&CustID=L001&key=" +
                     md5(QStringLiteral("123456") + kSurveySalt) + "&WinVer=10.0&key2=12",
                 "0"},
        PageCase{"SurveyWithoutSecondKey", false,
                 "/SaveFeedBack.aspx?StuSN=123456&Option=1&MoreText=&CustID=L001&key=" +
                     md5(QStringLiteral("123456") + kSurveySalt) + "&WinVer=10.0",
                 "0"}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Each page exists on one site only, so asking the other server gives 404 rather than a page
// refusal.
TEST_F(DemoServerTest, UnknownPagesAreNotFoundOnEitherServer)
{
    EXPECT_EQ(school("/KeepSession.aspx?key=1")->status, 404);
    EXPECT_EQ(media("/StuLogin.aspx?" + kAuth + "&key=1")->status, 404);
}

// A Flash file without compression starts with "FWS". Byte 4 is the lowest byte of the
// little-endian file length, so equality with the body size also means the file is shorter than
// 256 bytes.
TEST_F(DemoServerTest, PlayerMovieIsAFlashFile)
{
    const auto result = media("/StrobeMediaPlayback.swf");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body.substr(0, 3), "FWS");
    EXPECT_EQ(result->body.size(), static_cast<size_t>(static_cast<unsigned char>(result->body[4])));
}

// A paid lesson costs one point; watching it again within the free window costs nothing.
TEST_F(DemoServerTest, StartRecordSpendsOnePointThenTheLessonIsFreeForAWhile)
{
    const std::string lesson = kAuth + "&MovieID=M1&ClassID=C101";
    // CheckPoint replies "1" when starting the lesson now would spend a point and "0" when it is
    // free.
    const auto cost = [&] { return school("/CheckPoint.aspx?" + lesson + "&key=1")->body; };
    const auto points = [&] { return school("/GetClassPoint.aspx?" + kAuth + "&ClassID=C101&key=1")->body; };

    // The seed gives C101 two points, so the first paid start (Flag=2) leaves one and makes the
    // lesson free right after.
    EXPECT_EQ(cost(), "1");
    EXPECT_EQ(school("/SaveStuLogin.aspx?" + lesson + "&Flag=2&key=1")->body, "1");
    EXPECT_EQ(points(), "1");
    EXPECT_EQ(cost(), "0");

    // Three hours less one second later is still inside the window, so a start with Flag=1 is
    // recorded without spending.
    m_clock.now = m_clock.now.addSecs(3 * 3600 - 1);
    EXPECT_EQ(school("/SaveStuLogin.aspx?" + lesson + "&Flag=1&key=1")->body, "1");
    EXPECT_EQ(points(), "1") << "a start within the free window spends nothing";

    // Now six hours less one second after the first start and three hours after the second. The
    // lesson costs again, and the paid start takes the last point.
    m_clock.now = m_clock.now.addSecs(3 * 3600);
    EXPECT_EQ(cost(), "1");
    EXPECT_EQ(school("/SaveStuLogin.aspx?" + lesson + "&Flag=2&key=1")->body, "1");
    EXPECT_EQ(points(), "0");

    // Records are kept in the order of the starts. Three starts give three records, and only the
    // first two are inspected.
    const QList<ViewingRecord> records = m_server->state().records();
    ASSERT_EQ(records.size(), 3);
    EXPECT_TRUE(records[0].pointSpent);
    EXPECT_FALSE(records[1].pointSpent);
    EXPECT_EQ(records[1].flag, QStringLiteral("1"));
}

// C102 has no points left, yet CheckPoint still reports the cost. The paid start is then refused
// with "0", writes no record, and leaves the points at zero.
TEST_F(DemoServerTest, PaidStartWithoutPointsIsRefusedAndNotRecorded)
{
    EXPECT_EQ(school("/CheckPoint.aspx?" + kAuth + "&MovieID=M3&ClassID=C102&key=1")->body, "1");
    EXPECT_EQ(school("/SaveStuLogin.aspx?" + kAuth + "&MovieID=M3&ClassID=C102&Flag=3&key=1")->body, "0");
    EXPECT_TRUE(m_server->state().records().isEmpty());
    EXPECT_EQ(school("/GetClassPoint.aspx?" + kAuth + "&ClassID=C102&key=1")->body, "0");
}

// /_demo/reset puts the points back to the seed's two for C101 and drops every viewing record.
TEST_F(DemoServerTest, ResetRestoresTheSeedsPoints)
{
    ASSERT_EQ(school("/SaveStuLogin.aspx?" + kAuth + "&MovieID=M1&ClassID=C101&Flag=2&key=1")->body, "1");
    EXPECT_EQ(school("/_demo/reset")->status, 200);
    EXPECT_EQ(school("/GetClassPoint.aspx?" + kAuth + "&ClassID=C101&key=1")->body, "2");
    EXPECT_TRUE(m_server->state().records().isEmpty());
}

// Restarts the server with a feedback file. mediaDir is set again so the new server keeps the
// fixture's media folder.
TEST_F(DemoServerTest, SurveyAnswerIsStoredDecodedAndAppendedToTheFile)
{
    const QString file = m_dir.filePath(QStringLiteral("feedback.jsonl"));
    DemoServerOptions options;
    options.mediaDir = m_mediaRoot;
    options.feedbackFile = file;
    startServer(options);

    const std::string key = md5(QStringLiteral("123456") + kSurveySalt);
    // MoreText is percent-encoded UTF-8 with a space and the characters & # + %. Encoding & and +
    // keeps them from being read as a parameter separator or a space. The server must store the
    // decoded text.
    const auto result = media("/SaveFeedBack.aspx?StuSN=123456&Option=5&MoreText=%E5%A4%AA%E6%85%A2%20%26%23%2B%25&"
                              "CustID=L001&key=" +
                              key + "&WinVer=Win7&key2=0");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "1");

    const QList<FeedbackRecord> stored = m_server->state().feedback();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].option, 5);
    EXPECT_EQ(stored[0].moreText, QStringLiteral("太慢 &#+%"));
    EXPECT_EQ(stored[0].winVer, QStringLiteral("Win7"));

    QFile lines(file);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    // Only the first line is read, because each answer is appended as one JSON object per line.
    const QJsonObject line = QJsonDocument::fromJson(lines.readLine()).object();
    EXPECT_EQ(line.value(QStringLiteral("moreText")).toString(), QStringLiteral("太慢 &#+%"));
    EXPECT_EQ(line.value(QStringLiteral("custID")).toString(), QStringLiteral("L001"));
}

// With charset "big5", the Content-Type names it and the body bytes decode from Big5 to the same
// text the UTF-8 reply carries.
TEST_F(DemoServerTest, RepliesCanBeSentInBig5)
{
    DemoServerOptions options;
    options.mediaDir = m_mediaRoot;
    options.charset = "big5";
    startServer(options);
    const auto result = school("/StuLogin.aspx?" + kAuth + "&key=1");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/plain; charset=big5");
    QStringDecoder big5("Big5");
    EXPECT_EQ(QString(big5.decode(QByteArray::fromStdString(result->body))), QStringLiteral("1,王小明"));
}

// Each request adds one line, "site target status". The StuPass value and the token value are
// replaced by ***, and an unknown page is still logged with its 404.
TEST_F(DemoServerTest, LogHasOneLineAPerRequestWithoutCredentials)
{
    school("/StuLogin.aspx?" + kAuth + "&key=1");
    media("/LocalUser/L059/V101/101.mp4?token=" + playbackToken("123456", "101.mp4", "9"));
    media("/Nothing.aspx");
    const QStringList log = m_server->requestLog();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], QStringLiteral("school /StuLogin.aspx?Code=&StuSN=123456&StuPass=***&key=1 200"));
    EXPECT_EQ(log[1], QStringLiteral("media /LocalUser/L059/V101/101.mp4?token=*** 200"));
    EXPECT_EQ(log[2], QStringLiteral("media /Nothing.aspx 404"));
    // /_demo/log returns the three earlier lines joined by newlines with a trailing newline, so
    // the log request is not part of its own reply.
    EXPECT_EQ(school("/_demo/log")->body, log.join(u'\n').toStdString() + "\n");
}

} // namespace
} // namespace qk::demo::test
