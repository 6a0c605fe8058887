// Closing other copies against a real X server (Xvfb + openbox): a second program shows windows with
// and without the title prefixes, and this process shows a prefixed window of its own.
#include "app/Editions.h"
#include "app/Startup.h"
#include "platform/SystemTopLevelWindows.h"
#include "platform/ui/QtX11Connection.h"
#include "platform/x11/XcbTopLevelWindows.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

class OwnWindow final : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }
};

class OtherProgram {
public:
    explicit OtherProgram(const QStringList& titles) { m_process.start(QStringLiteral(QK_WINDOW_HELPER), titles); }
    ~OtherProgram()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Indexes of the windows that got a close request so far.
    QSet<int> closed()
    {
        m_output += m_process.readAllStandardOutput();
        QSet<int> result;
        for (const QByteArray& line : m_output.split('\n')) {
            if (line.startsWith("closed "))
                result.insert(line.mid(7).toInt());
        }
        return result;
    }
    bool ready()
    {
        m_output += m_process.readAllStandardOutput();
        return m_output.contains("ready\n");
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

QList<qk::platform::TopLevelWindow> withTitle(qk::platform::TopLevelWindows& windows, const QString& title)
{
    QList<qk::platform::TopLevelWindow> found;
    for (const auto& window : windows.list()) {
        if (window.title == title)
            found.append(window);
    }
    return found;
}

} // namespace

TEST(CloseOtherCopiesOnX11, ClosesExactlyTheOtherProgramsPrefixedWindows)
{
    qk::platform::XcbTopLevelWindows windows;
    ASSERT_TRUE(windows.isConnected());

    const QString l001 = qk::editionFor(QStringLiteral("L001"), false).title;
    const QString l059 = qk::editionFor(QStringLiteral("L059"), false).title;
    const QStringList titles{
        QStringLiteral("QuenlorKelvane"),          // 0 closed
        l001,                                      // 1 closed
        QStringLiteral("QuenlorKelvane - 第二份"), // 2 closed
        l059,                                      // 3 this build's own title: left open
        QStringLiteral("quenlorkelvane"),          // 4 left open
        QStringLiteral("記事本 - QuenlorKelvane"), // 5 left open
        QStringLiteral("sentinel"),                // 6 closed last, by the test itself
    };
    OtherProgram other(titles);

    OwnWindow own;
    own.setWindowTitle(QStringLiteral("QuenlorKelvane"));
    own.resize(200, 80);
    own.show();

    ASSERT_TRUE(waitUntil([&] { return other.ready(); }));
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& title : titles) {
            if (withTitle(windows, title).isEmpty())
                return false;
        }
        const auto mine = withTitle(windows, QStringLiteral("QuenlorKelvane"));
        return mine.size() == 2; // the other program's and our own
    })) << "windows never appeared in the client list";
    for (const auto& window : withTitle(windows, QStringLiteral("QuenlorKelvane")))
        EXPECT_EQ(window.ownProcess, window.id == own.winId());
    EXPECT_FALSE(withTitle(windows, l001).value(0).ownProcess);

    qk::CloseOtherCopies(windows);
    // Requests from one connection arrive in order: once the sentinel's close came, all others did.
    windows.postClose(withTitle(windows, QStringLiteral("sentinel")).value(0).id);
    ASSERT_TRUE(waitUntil([&] { return other.closed().contains(6); }));

    EXPECT_EQ(other.closed(), (QSet<int>{0, 1, 2, 6}));
    EXPECT_EQ(own.closes, 0);
    EXPECT_TRUE(own.isVisible());
}

TEST(CloseOtherCopiesOnX11, ARunningCopyOfThisBuildKeepsItsUntitledWindows)
{
    // The player and watermark windows have no title of their own; whatever title the window
    // system gives them must not make a second start close them.
    qk::platform::XcbTopLevelWindows windows;
    ASSERT_TRUE(windows.isConnected());
    const QString l059 = qk::editionFor(QStringLiteral("L059"), false).title;
    OtherProgram other({QStringLiteral("--named-as-program"), QString(), l059, QStringLiteral("sentinel")});

    ASSERT_TRUE(waitUntil([&] {
        return other.ready() && !withTitle(windows, QStringLiteral("sentinel")).isEmpty() &&
               !withTitle(windows, l059).isEmpty();
    })) << "windows never appeared in the client list";

    qk::CloseOtherCopies(windows);
    windows.postClose(withTitle(windows, QStringLiteral("sentinel")).value(0).id);
    ASSERT_TRUE(waitUntil([&] { return other.closed().contains(2); }));
    EXPECT_EQ(other.closed(), QSet<int>{2});
}

TEST(CloseOtherCopiesOnX11, WorksThroughQtsOwnConnectionAndLeavesItToQt)
{
    // The program lists and closes windows through the connection Qt opened for its own windows; a
    // query about a window gone meanwhile fails quietly, and the connection is still Qt's, open and
    // working, once the list is gone.
    xcb_connection_t* qt = qk::platform::qtX11Connection();
    ASSERT_NE(qt, nullptr);
    {
        const auto windows = qk::platform::makeTopLevelWindows(QStringLiteral("xcb"), qt);
        OtherProgram other({QStringLiteral("QuenlorKelvane"), QStringLiteral("sentinel")});
        ASSERT_TRUE(waitUntil([&] {
            return other.ready() && !withTitle(*windows, QStringLiteral("sentinel")).isEmpty() &&
                   !withTitle(*windows, QStringLiteral("QuenlorKelvane")).isEmpty();
        })) << "windows never appeared in the client list";
        qk::CloseOtherCopies(*windows);
        const std::uint64_t sentinel = withTitle(*windows, QStringLiteral("sentinel")).value(0).id;
        windows->postClose(sentinel);
        ASSERT_TRUE(waitUntil([&] { return other.closed().contains(1); }));
        EXPECT_EQ(other.closed(), (QSet<int>{0, 1}));
        // A window gone by the time its close is asked for: the request fails at the server.
        std::uint64_t gone = 0;
        {
            QWidget vanishing;
            vanishing.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&vanishing));
            gone = vanishing.winId();
        }
        windows->postClose(gone);
    }
    EXPECT_EQ(xcb_connection_has_error(qt), 0);
    QWidget after;
    after.resize(120, 60);
    after.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&after));
}

TEST(XcbTopLevelWindows, LongTitlesAreCutTo79BytesWithoutSplittingACharacter)
{
    qk::platform::XcbTopLevelWindows windows;
    const QString longTitle = QString(40, QChar(0x88DC)); // 補 x 40: 120 bytes of UTF-8
    OtherProgram other({longTitle});
    ASSERT_TRUE(waitUntil([&] { return other.ready(); }));
    const QString expected = QString(26, QChar(0x88DC)); // 78 bytes; the 27th character would pass 79
    EXPECT_TRUE(waitUntil([&] { return !withTitle(windows, expected).isEmpty(); }));
}
