/*
 * Exercises the demo server's fault injection. A fault set on one site and path turns its replies
 * into a 500 page, bytes that are not text, a cut connection or a delayed answer. A fault can
 * carry a count after which it wears off, and clear removes all faults. The same faults can be
 * switched from outside through the /_demo control paths on either port, which reject bad
 * arguments and stay out of the request log.
 */
#include "DemoFixture.h"

namespace qk::demo::test {
namespace {

// A valid login for the small seed's first student, with the digest of the default password.
const std::string kLogin = "/StuLogin.aspx?Code=&StuSN=123456&StuPass=" + passwordDigest() + "&key=1";

TEST_F(DemoServerTest, Status500AnswersWithAnHtmlPage)
{
    m_server->faults().set(Site::School, QStringLiteral("/StuLogin.aspx"), {FaultKind::Status500});
    const auto result = school(kLogin);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 500);
    EXPECT_NE(result->body.find("<html>"), std::string::npos);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // A fault on one path leaves the other pages answering normally.
    EXPECT_EQ(school("/ClassList1.aspx?Code=&StuSN=123456&StuPass=" + passwordDigest() + "&Key=1")->status, 200)
        << "other pages answer normally";
}

TEST_F(DemoServerTest, GarbageIsNoTextAndNoReplyForm)
{
    m_server->faults().set(Site::School, QStringLiteral("/StuLogin.aspx"), {FaultKind::Garbage});
    const auto result = school(kLogin);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // Read as text, the body holds a replacement character, so it is not valid UTF-8. It also has
    // no line-break markup and does not start with the success digit.
    EXPECT_TRUE(QString::fromStdString(result->body).contains(QChar::ReplacementCharacter));
    EXPECT_EQ(result->body.find("<br/>"), std::string::npos);
    EXPECT_NE(result->body.substr(0, 1), "1");
}

TEST_F(DemoServerTest, CloseCutsThePageAndTheVideoMidReply)
{
    m_server->faults().set(Site::School, QStringLiteral("/ClassList1.aspx"), {FaultKind::Close});
    // The trailing wildcard covers every video under the prefix.
    m_server->faults().set(Site::Media, QStringLiteral("/LocalUser/*"), {FaultKind::Close});
    const auto page = school("/ClassList1.aspx?Code=&StuSN=123456&StuPass=" + passwordDigest() + "&Key=1");
    // A closed connection leaves the client with no result at all.
    EXPECT_FALSE(page);
    const auto video = media("/LocalUser/L059/V101/101.mp4?token=" + playbackToken("123456", "101.mp4", "1"));
    EXPECT_FALSE(video);
    // The request log records the fault at the end of the request's entry.
    EXPECT_TRUE(m_server->requestLog().last().endsWith(QStringLiteral("fault=close")));
}

TEST_F(DemoServerTest, DelayHoldsTheReplyThenAnswers)
{
    // The second field is the delay in milliseconds and the third is how many replies the fault
    // applies to.
    m_server->faults().set(Site::School, QStringLiteral("/StuLogin.aspx"), {FaultKind::Delay, 2000, 1});
    httplib::Client impatient("127.0.0.1", m_server->schoolPort());
    // The read timeout is 0 seconds plus 100000 microseconds.
    impatient.set_read_timeout(0, 100'000);
    EXPECT_FALSE(impatient.Get(kLogin)) << "a client waiting 0.1 s gives up on a 2 s delay";

    m_server->faults().set(Site::School, QStringLiteral("/StuLogin.aspx"), {FaultKind::Delay, 10, 1});
    const auto result = school(kLogin);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "1,王小明");
}

TEST_F(DemoServerTest, FaultWithACountWearsOffAndClearEndsTheRest)
{
    // With a count of 2, the first two logins get 500 and the third answers normally. The Garbage
    // fault has no count, so it lasts until clear.
    m_server->faults().set(Site::School, QStringLiteral("/StuLogin.aspx"), {FaultKind::Status500, 0, 2});
    m_server->faults().set(Site::Media, QStringLiteral("/KeepSession.aspx"), {FaultKind::Garbage});
    EXPECT_EQ(school(kLogin)->status, 500);
    EXPECT_EQ(school(kLogin)->status, 500);
    EXPECT_EQ(school(kLogin)->body, "1,王小明");
    EXPECT_NE(media("/KeepSession.aspx?key=1")->body, "1");
    m_server->faults().clear();
    EXPECT_EQ(media("/KeepSession.aspx?key=1")->body, "1");
}

TEST_F(DemoServerTest, ControlPathSwitchesFaultsFromOtherProcesses)
{
    // A fault set through the media port acts on the school site, and times=1 lets only one login
    // fail.
    const auto set = media("/_demo/fault?site=school&path=/StuLogin.aspx&kind=status500&times=1");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    EXPECT_EQ(school(kLogin)->status, 500);
    EXPECT_EQ(school(kLogin)->status, 200);

    ASSERT_EQ(school("/_demo/fault?site=media&path=/KeepSession.aspx&kind=garbage")->status, 200);
    EXPECT_NE(media("/KeepSession.aspx?key=1")->body, "1");
    ASSERT_EQ(school("/_demo/clear")->status, 200);
    EXPECT_EQ(media("/KeepSession.aspx?key=1")->body, "1");

    // The bad cases are an unknown site, an unknown kind, a path without a leading slash, a delay
    // that is not a number, and a count of zero. Each must be refused with 400.
    for (const char* bad :
         {"/_demo/fault?site=web&path=/a&kind=garbage", "/_demo/fault?site=school&path=/a&kind=melt",
          "/_demo/fault?site=school&path=a&kind=delay", "/_demo/fault?site=school&path=/a&kind=delay&ms=x",
          "/_demo/fault?site=school&path=/a&kind=close&times=0"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(school(bad)->status, 400);
    }
    // An unknown control path gets 404 rather than 400.
    EXPECT_EQ(school("/_demo/nothing")->status, 404);
    EXPECT_FALSE(m_server->requestLog().join(u'\n').contains(QStringLiteral("_demo")))
        << "control requests stay out of the log";
}

} // namespace
} // namespace qk::demo::test
