#include "net/CurlTransport.h"
#include "LoopbackServer.h"
#include "NetTestSupport.h"
#include "net/HttpGetText.h"
#include "net/ServerPages.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using qk::net::CurlSettings;
using qk::net::CurlTransport;
using qk::net::HttpGetText;
using qk::net::test::LoopbackServer;
using Connection = LoopbackServer::Connection;
namespace pages = qk::net::pages;
using namespace Qt::StringLiterals;

namespace {

// Short limits so that failures arrive in a second or two, not after the students' 30 s.
CurlSettings quickSettings()
{
    CurlSettings settings;
    settings.connectTimeout = std::chrono::seconds(2);
    settings.stallTimeout = std::chrono::seconds(1);
    settings.maxBodyBytes = 64 * 1024;
    settings.overallTimeout = std::chrono::milliseconds(2500);
    return settings;
}

QString loginUrl(int port, const char* path = "/StuLogin.aspx")
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port) + QString::fromLatin1(path) +
           QStringLiteral("?Code=&StuSN=123456&StuPass=163a665064bc2b0db89cf38d336453c1&key=4711");
}

LoopbackServer::Handler answer(std::string raw)
{
    return [raw](Connection& connection, const std::string&) { connection.send(raw); };
}

TEST(CurlTransport, ReturnsTheBodyAndSendsAPlainGetWithTheFormHeader)
{
    LoopbackServer server(answer(LoopbackServer::reply("200 OK", "Content-Type: text/plain\r\n", "1王小明")));
    CurlTransport transport(quickSettings());
    EXPECT_EQ(HttpGetText(transport, loginUrl(server.port())), QStringLiteral("1王小明"));

    ASSERT_EQ(server.requests().size(), 1u);
    const std::string head = server.requests()[0];
    EXPECT_EQ(head.rfind("GET /StuLogin.aspx?Code=&StuSN=123456&StuPass=163a665064bc2b0db89cf38d336453c1&key=4711 "
                         "HTTP/1.1\r\n",
                         0),
              0u)
        << head;
    EXPECT_NE(head.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << head;
}

TEST(CurlTransport, ErrorStatusBodyIsReturnedAsTheReply)
{
    const std::string html = "<html><body><h1>Server Error in '/' Application.</h1></body></html>";
    LoopbackServer server(
        answer(LoopbackServer::reply("500 Internal Server Error", "Content-Type: text/html; charset=utf-8\r\n", html)));
    CurlTransport transport(quickSettings());
    EXPECT_EQ(transport.getText(loginUrl(server.port())), QString::fromStdString(html));
}

TEST(CurlTransport, DecodesABig5Reply)
{
    LoopbackServer server(
        answer(LoopbackServer::reply("200 OK", "Content-Type: text/plain; charset=big5\r\n", "1\xb3\x5c\xa4\xd1")));
    CurlTransport transport(quickSettings());
    EXPECT_EQ(transport.getText(loginUrl(server.port())), QStringLiteral("1許天"));
}

TEST(CurlTransport, FollowsRedirectsUpToTheLimit)
{
    LoopbackServer server([](Connection& connection, const std::string& head) {
        if (head.rfind("GET /final", 0) == 0)
            connection.send(LoopbackServer::reply("200 OK", "", "done"));
        else if (head.rfind("GET /moved", 0) == 0)
            connection.send(LoopbackServer::reply("302 Found", "Location: /final\r\n", ""));
        else
            connection.send(LoopbackServer::reply("302 Found", "Location: /loop\r\n", ""));
    });
    CurlTransport transport(quickSettings());
    EXPECT_EQ(transport.getText(loginUrl(server.port(), "/moved")), QStringLiteral("done"));

    const auto before = server.requests().size();
    try {
        transport.getText(loginUrl(server.port(), "/loop"));
        FAIL() << "an endless redirect must fail";
    } catch (const qk::Error& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("轉址次數過多"))) << error.what();
    }
    EXPECT_EQ(server.requests().size() - before, 11u);
}

struct FailureCase {
    const char* name;
    // Null: nothing listens on the port.
    LoopbackServer::Handler handler;
    const char* expected;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class CurlTransportFailure : public ::testing::TestWithParam<FailureCase> {};

// Each failure is an error for the student's message box: it says what failed and where, and
// never shows the query with its password digest.
TEST_P(CurlTransportFailure, RaisesAReadableErrorNamingTheServer)
{
    const FailureCase& c = GetParam();
    std::optional<LoopbackServer> server;
    int port = LoopbackServer::closedPort();
    if (c.handler) {
        server.emplace(c.handler);
        port = server->port();
    }
    CurlTransport transport(quickSettings());
    try {
        transport.getText(loginUrl(port));
        FAIL() << "no error raised";
    } catch (const qk::Error& error) {
        const QString text = error.description();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.expected))) << error.what();
        EXPECT_TRUE(text.contains(QStringLiteral("127.0.0.1:%1").arg(port))) << error.what();
        EXPECT_FALSE(text.contains(QStringLiteral("StuPass"))) << error.what();
        EXPECT_FALSE(text.contains(QStringLiteral("163a6650"))) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sockets, CurlTransportFailure,
    ::testing::Values(
        FailureCase{"ClosedPort", nullptr, "無法連線到伺服器"},
        FailureCase{"NeverAnswers", [](Connection& connection, const std::string&) { connection.stall(); }, "回應逾時"},
        FailureCase{"StallsMidBody",
                    [](Connection& connection, const std::string&) {
                        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n1");
                        connection.stall();
                    },
                    "回應逾時"},
        // Fast enough never to stall, too slow ever to finish.
        FailureCase{"TricklesPastTheOverallLimit",
                    [](Connection& connection, const std::string&) {
                        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
                        for (int i = 0; i < 40 && connection.send("1"); ++i)
                            std::this_thread::sleep_for(std::chrono::milliseconds(250));
                    },
                    "回應逾時"},
        FailureCase{"ResetMidBody",
                    [](Connection& connection, const std::string&) {
                        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(100, 'x'));
                        connection.reset();
                    },
                    "連線中斷"},
        FailureCase{"ClosedWithoutReply", [](Connection&, const std::string&) {}, "連線中斷"},
        FailureCase{"OversizeWithoutLength",
                    [](Connection& connection, const std::string&) {
                        connection.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                        const std::string chunk(16 * 1024, 'x');
                        for (int i = 0; i < 256 && connection.send(chunk); ++i) {
                        }
                    },
                    "回應過大"},
        FailureCase{"OversizeWithLength", answer("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\nxxxx"),
                    "回應過大"},
        FailureCase{"RedirectToFtp", answer(LoopbackServer::reply("302 Found", "Location: ftp://127.0.0.1/x\r\n", "")),
                    "不是 http 或 https"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A reply that stalls after an earlier request was answered is a slow reply, not a failed connection.
TEST(CurlTransport, AStallAfterAnAnsweredRequestIsAReplyTimeOut)
{
    std::atomic<int> connections = 0;
    LoopbackServer server([&connections](Connection& connection, const std::string&) {
        if (++connections > 1) {
            connection.stall();
            return;
        }
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n1");
        if (!connection.nextRequest().empty())
            connection.stall();
    });
    CurlTransport transport(quickSettings());
    ASSERT_EQ(transport.getText(loginUrl(server.port())), QStringLiteral("1"));
    try {
        transport.getText(loginUrl(server.port()));
        FAIL() << "no error raised";
    } catch (const qk::Error& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("回應逾時"))) << error.what();
    }
    EXPECT_EQ(server.requests().size(), 2u);
}

QString pageOn(int port, QString (*build)(const QString& host))
{
    return build(QStringLiteral("127.0.0.1:%1").arg(port));
}

struct PageCase {
    const char* name;
    QString (*build)(const QString& host);
    // A read may go out a second time after a broken kept connection; a record never does.
    bool read = false;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

// The pages that write a record on the school's or the media server, then those that only read.
const PageCase recordAndReadPages[] = {
    {"SchoolStartRecord",
     [](const QString& host) {
         return pages::saveStuLoginSchool(host, {}, u"123456"_s, u"163a665064bc2b0db89cf38d336453c1"_s, u"M9"_s,
                                          u"C42"_s, u"2"_s, u"795105"_s);
     }},
    {"SchoolEndRecord",
     [](const QString& host) {
         return pages::saveStuLogoutSchool(host, {}, u"123456"_s, u"163a665064bc2b0db89cf38d336453c1"_s, u"M9"_s,
                                           u"C42"_s, u"2"_s, u"251088"_s);
     }},
    {"MediaStartRecord",
     [](const QString& host) {
         return pages::saveStuLoginMedia(host, u"123456"_s, u"M9"_s, u"C42"_s, u"2"_s, u"1.1.6"_s, u"L059"_s,
                                         u"4711"_s);
     }},
    // The media server's end record is the school's, sent to the media server.
    {"MediaEndRecord",
     [](const QString& host) {
         return pages::saveStuLogoutSchool(host, {}, u"123456"_s, u"163a665064bc2b0db89cf38d336453c1"_s, u"M9"_s,
                                           u"C42"_s, u"2"_s, u"4711"_s);
     }},
    {"CostCheck",
     [](const QString& host) {
         return pages::checkPoint(host, {}, u"123456"_s, u"163a665064bc2b0db89cf38d336453c1"_s, u"M9"_s, u"C42"_s,
                                  u"4711"_s);
     }},
    {"Survey",
     [](const QString& host) {
         return pages::saveFeedBack(host, u"123456"_s, 3, u"太快"_s, u"L059"_s, u"7ad80a6ab850c4236c7ec882ea8fc9ca"_s,
                                    u"10.0"_s, u"4711"_s);
     }},
    {"FileCheck",
     [](const QString& host) { return pages::checkFile(host, u"12345"_s, u"730830"_s, u"L059"_s, u"G01"_s); }, true},
    {"Login",
     [](const QString& host) {
         return pages::stuLogin(host, {}, u"123456"_s, u"163a665064bc2b0db89cf38d336453c1"_s, u"4711"_s);
     },
     true},
    {"ClassList",
     [](const QString& host) {
         return pages::classList1(host, {}, u"123456"_s, u"163a665064bc2b0db89cf38d336453c1"_s, u"4711"_s);
     },
     true},
    {"LessonList",
     [](const QString& host) {
         return pages::classList2(host, {}, u"123456"_s, u"163a665064bc2b0db89cf38d336453c1"_s, u"G7"_s, u"C42"_s,
                                  u"4711"_s);
     },
     true},
    {"Points",
     [](const QString& host) {
         return pages::getClassPoint(host, {}, u"123456"_s, u"163a665064bc2b0db89cf38d336453c1"_s, u"C42"_s, u"4711"_s);
     },
     true},
    {"DiskList",
     [](const QString& host) {
         return pages::movieList(host, {}, u"123456"_s, u"163a665064bc2b0db89cf38d336453c1"_s, u"M9"_s, u"C42"_s,
                                 u"4711"_s);
     },
     true},
    {"Reachability", [](const QString& host) { return pages::keepSession(host, u"4711"_s); }, true},
};

std::size_t copiesOf(const std::vector<std::string>& requests, const QString& url)
{
    const std::string line = "GET " + url.mid(url.indexOf(u'/', 7)).toStdString() + " HTTP/1.1\r\n";
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(),
                                                  [&](const std::string& head) { return head.rfind(line, 0) == 0; }));
}

// The request each case opens with, to have a connection kept: distinct from the reachability page
// under test, which shares its path.
const char* const openingRequest = "GET /KeepSession.aspx?Code=";

const std::string keptReply = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n1";

class RequestReachesTheServerOnce : public ::testing::TestWithParam<PageCase> {};

// The school's firewall closes an idle kept-alive connection just as the next request arrives on it:
// the server has read that request (and may have recorded it) but never answers. A record must not
// go out a second time; the student sees the broken connection. A read goes out once more, on a new
// connection, and no more than that.
TEST_P(RequestReachesTheServerOnce, WhenAKeptAliveConnectionBreaksBeforeTheReply)
{
    LoopbackServer server([](Connection& connection, std::string head) {
        // The opening request is answered and its connection kept alive; the page is read, then the
        // connection closes.
        while (!head.empty() && head.rfind(openingRequest, 0) == 0) {
            connection.send(keptReply);
            head = connection.nextRequest();
        }
    });
    CurlTransport transport(quickSettings());
    ASSERT_EQ(HttpGetText(transport, loginUrl(server.port(), "/KeepSession.aspx")), QStringLiteral("1"));

    const QString url = pageOn(server.port(), GetParam().build);
    try {
        HttpGetText(transport, url);
        FAIL() << "no error raised";
    } catch (const qk::Error& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("連線中斷"))) << error.what();
    }
    EXPECT_EQ(copiesOf(server.requests(), url), GetParam().read ? 2u : 1u);
}

// Only the kept connection is broken; a new one is answered. The read's second copy brings the
// reply; the record never rode the kept connection.
TEST_P(RequestReachesTheServerOnce, WhenOnlyTheKeptConnectionBreaks)
{
    std::atomic<int> connections = 0;
    LoopbackServer server([&connections](Connection& connection, const std::string&) {
        if (++connections > 1) {
            connection.send(LoopbackServer::reply("200 OK", "", "1"));
            return;
        }
        connection.send(keptReply);
        connection.nextRequest();
    });
    CurlTransport transport(quickSettings());
    ASSERT_EQ(HttpGetText(transport, loginUrl(server.port(), "/KeepSession.aspx")), QStringLiteral("1"));
    const QString url = pageOn(server.port(), GetParam().build);
    EXPECT_EQ(HttpGetText(transport, url), QStringLiteral("1"));
    EXPECT_EQ(copiesOf(server.requests(), url), GetParam().read ? 2u : 1u);
}

// A server that closes every connection after its reply gets each request once and answers it.
TEST_P(RequestReachesTheServerOnce, WhenEveryConnectionClosesAfterItsReply)
{
    LoopbackServer server(answer(LoopbackServer::reply("200 OK", "", "1")));
    CurlTransport transport(quickSettings());
    ASSERT_EQ(HttpGetText(transport, loginUrl(server.port(), "/KeepSession.aspx")), QStringLiteral("1"));
    const QString url = pageOn(server.port(), GetParam().build);
    EXPECT_EQ(HttpGetText(transport, url), QStringLiteral("1"));
    EXPECT_EQ(copiesOf(server.requests(), url), 1u);
    EXPECT_EQ(server.requests().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Pages, RequestReachesTheServerOnce, ::testing::ValuesIn(recordAndReadPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Reads follow one another on one kept connection; each record opens a connection of its own and
// leaves the reads' connection in place.
TEST(CurlTransport, ReadsShareAKeptConnectionAndEachRecordOpensItsOwn)
{
    std::atomic<int> connections = 0;
    LoopbackServer server([&connections](Connection& connection, std::string head) {
        ++connections;
        while (!head.empty()) {
            connection.send(keptReply);
            head = connection.nextRequest();
        }
    });
    CurlTransport transport(quickSettings());
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const QString read = pages::keepSession(host, u"1"_s);
    const QString record =
        pages::saveStuLoginMedia(host, u"123456"_s, u"M9"_s, u"C42"_s, u"2"_s, u"1.1.6"_s, u"L059"_s, u"4711"_s);
    for (const QString& url : {read, read, record, read, record, read})
        EXPECT_EQ(HttpGetText(transport, url), QStringLiteral("1"));
    EXPECT_EQ(server.requests().size(), 6u);
    EXPECT_EQ(connections, 3);
}

// A record finds a connection to its server made ahead, after the last answered request: it goes
// over that one, and as nothing went over it before, a break before the reply is not repeated.
TEST(CurlTransport, ARecordGoesOverTheConnectionMadeAheadAndIsNeverRepeated)
{
    LoopbackServer server([](Connection& connection, std::string head) {
        while (!head.empty() && head.rfind(openingRequest, 0) == 0) {
            connection.send(keptReply);
            head = connection.nextRequest();
        }
    });
    CurlTransport transport(quickSettings());
    ASSERT_EQ(HttpGetText(transport, loginUrl(server.port(), "/KeepSession.aspx")), QStringLiteral("1"));
    // The connection made ahead arrives on its own, without a request.
    for (int wait = 0; wait < 200 && server.connections() < 2; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.connections(), 2);
    const QString record = pages::saveStuLoginMedia(QStringLiteral("127.0.0.1:%1").arg(server.port()), u"123456"_s,
                                                    u"M9"_s, u"C42"_s, u"2"_s, u"1.1.6"_s, u"L059"_s, u"4711"_s);
    EXPECT_THROW(HttpGetText(transport, record), qk::Error);
    EXPECT_EQ(copiesOf(server.requests(), record), 1u);
    // The kept connection and the one made ahead, which carried the record; none made for it later.
    EXPECT_EQ(server.connections(), 2);
}

TEST(CurlTransport, RefusesSchemesOtherThanHttp)
{
    CurlTransport transport(quickSettings());
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        EXPECT_THROW(transport.getText(QString::fromLatin1(url)), qk::Error) << url;
    }
}

TEST(CurlTransport, KeepsWorkingAfterAFailure)
{
    LoopbackServer server(answer(LoopbackServer::reply("200 OK", "", "1")));
    CurlTransport transport(quickSettings());
    EXPECT_THROW(transport.getText(loginUrl(LoopbackServer::closedPort())), qk::Error);
    EXPECT_EQ(transport.getText(loginUrl(server.port())), QStringLiteral("1"));
}

// The keep-alive timer falls due while a slow login waits: the window keeps repainting, but the
// keep-alive goes out after the login's reply, never as a second request inside the first.
TEST(CurlTransport, AKeepAliveThatFallsDueDuringASlowRequestGoesOutAfterIt)
{
    QObject repaintProbe;
    std::promise<void> turned;
    bool turnedOnce = false;
    LoopbackServer server([&](Connection& connection, const std::string& head) {
        if (head.rfind("GET /StuLogin.aspx", 0) == 0) {
            // Answers only once the client's event loop has turned while it waited (bounded).
            QMetaObject::invokeMethod(
                &repaintProbe,
                [&] {
                    if (!std::exchange(turnedOnce, true))
                        turned.set_value();
                },
                Qt::QueuedConnection);
            turned.get_future().wait_for(std::chrono::seconds(10));
        }
        connection.send(LoopbackServer::reply("200 OK", "", "1"));
    });
    CurlTransport transport(quickSettings());

    bool loginWaiting = false;
    bool nested = false;
    int keepAlives = 0;
    QTimer keepAlive;
    keepAlive.setSingleShot(true);
    keepAlive.setInterval(0);
    QObject::connect(&keepAlive, &QTimer::timeout, [&] {
        nested = nested || loginWaiting;
        HttpGetText(transport, loginUrl(server.port(), "/KeepSession.aspx"));
        ++keepAlives;
    });
    keepAlive.start();

    loginWaiting = true;
    EXPECT_EQ(HttpGetText(transport, loginUrl(server.port())), QStringLiteral("1"));
    loginWaiting = false;
    EXPECT_TRUE(turnedOnce) << "the event loop did not turn during the request";
    EXPECT_EQ(keepAlives, 0);

    for (int turn = 0; turn < 100 && keepAlives == 0; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(keepAlives, 1);
    EXPECT_FALSE(nested);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET /StuLogin.aspx", 0), 0u);
    EXPECT_EQ(requests[1].rfind("GET /KeepSession.aspx", 0), 0u);
}

// Queued slot calls are delivered during a wait; one that makes a request of its own must not
// touch the transfer still running on the worker thread.
TEST(CurlTransport, ARequestFromAQueuedCallDuringAWaitRunsBesideIt)
{
    QObject receiver;
    QString nestedReply;
    std::promise<void> nestedDone;
    CurlTransport transport(quickSettings());
    // The media server answers at once; the school's server only after the queued call's request.
    LoopbackServer media(answer(LoopbackServer::reply("200 OK", "", "1,keep")));
    LoopbackServer school([&](Connection& connection, const std::string&) {
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                nestedReply = HttpGetText(transport, loginUrl(media.port(), "/KeepSession.aspx"));
                nestedDone.set_value();
            },
            Qt::QueuedConnection);
        nestedDone.get_future().wait_for(std::chrono::seconds(10));
        connection.send(LoopbackServer::reply("200 OK", "", "1,login"));
    });

    EXPECT_EQ(HttpGetText(transport, loginUrl(school.port())), QStringLiteral("1,login"));
    EXPECT_EQ(nestedReply, QStringLiteral("1,keep"));
    EXPECT_EQ(HttpGetText(transport, loginUrl(media.port(), "/KeepSession.aspx")), QStringLiteral("1,keep"));
}

} // namespace
