#pragma once

#include "app/AppContext.h"
#include "app/LoggingMessageBoxes.h"
#include "demo/DemoServer.h"
#include "net/CurlTransport.h"
#include "net/LoggingTransport.h"
#include "playback/FakePlayers.h"
#include "support/TestServices.h"
#include "ui/Forms.h"
#include "ui/main/BrowseHooks.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

class QComboBox;

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qk::ui {
class ClassBrowser;
class FrmMain;
class LessonGrid;
class LessonOpener;
class LoginFlow;
class SessionEnd;
} // namespace qk::ui

namespace qk::test {

// A file of the source tree.
QString sourcePath(const QString& relative);
// The sample deployment both sides of the roads read.
QString sampleDeploymentPath();

// Sits out every lock-out for the student: ticks the lock-out window's timer by hand until the
// window closes, and keeps the numbers it showed.
class LockOutSitter final : public QObject {
    Q_OBJECT
public:
    LockOutSitter();
    std::vector<QStringList> countdowns;

private:
    void poll();
    QTimer m_poll;
};

// The client as the program builds it (main window, login, browsing and disk handlers) over the real
// HTTP transport, talking to the demo server on two free loopback ports. Both sides take their
// secrets from the same sample deployment file; the client reads its copy that names the ports.
// Everything else from outside (clock, random numbers, message boxes, players) is a test double,
// so waits end at once and every box must be declared.
class RoadFixture : public ::testing::Test {
protected:
    RoadFixture();
    ~RoadFixture() override;
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Types into the real fields; the fourth password character starts the login by itself.
    void typeLogin(const QString& stuSN, const QString& password);
    // Types and expects the class panel; fails the test otherwise.
    void logIn(const QString& stuSN, const QString& password);
    void click(QWidget* widget);

    // Request log lines of the demo server that contain `fragment`, in order.
    QStringList logged(const QString& fragment) const;
    QStringList comboTexts(const QComboBox* combo) const;
    // Week texts of the five rows, empty rows included.
    QStringList rowWeeks() const;

    ui::FrmMain& main() const { return *m_main; }

    test::FakeClock m_serverClock;
    std::unique_ptr<demo::DemoServer> m_server;

    TestServices doubles;
    // Closed before the server stops, which otherwise waits for the idle connections it keeps.
    std::unique_ptr<net::CurlTransport> m_http = std::make_unique<net::CurlTransport>(fastFailing());
    // As the program has them: every request and every box passes the log on its way.
    net::LoggingTransport m_loggedHttp{*m_http};
    LoggingMessageBoxes m_loggedBoxes{doubles.boxes};
    Services services{doubles.clock,   doubles.random,  m_loggedBoxes,   doubles.pointer,
                      doubles.process, doubles.windows, doubles.desktop, m_loggedHttp};
    AppState state;
    Deployment deployment;
    AppContext context{state, deployment, services};
    FakePlayerFactory players;
    ui::Forms forms;
    ui::BrowseHooks hooks;
    LockOutSitter lockOuts;
    // The signed address of the disk played last.
    QString lastAddress;

private:
    static net::CurlSettings fastFailing();
    void wireDiskClicks();
    void playDisk(int index);

    std::unique_ptr<ui::FrmMain> m_main;
    std::unique_ptr<ui::LoginFlow> m_login;
    std::unique_ptr<ui::LessonGrid> m_grid;
    std::unique_ptr<ui::ClassBrowser> m_classes;
    std::unique_ptr<ui::LessonOpener> m_opener;
    std::unique_ptr<ui::SessionEnd> m_sessionEnd;
};

} // namespace qk::test
