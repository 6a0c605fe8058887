// Draws the diagnosis window as a student sees it when the school's server is down: every check run
// for real against the demo server, with the real players.
#include "app/AppContext.h"
#include "app/Startup.h"
#include "demo/DemoDeployment.h"
#include "demo/DemoSeed.h"
#include "demo/DemoServer.h"
#include "net/CurlTransport.h"
#include "net/LoggingTransport.h"
#include "support/TestServices.h"
#include "ui/Fonts.h"
#include "ui/help/FrmDiagnosis.h"
#include "ui/playback/PlayerFactory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Clock for the demo server: monotonic time stays at zero, and local time is the real wall time.
class ServerClock final : public qk::platform::Clock {
public:
    double monotonicSeconds() const override { return 0; }
    QDateTime localNow() const override { return QDateTime::currentDateTime(); }
};

QString source(const QString& relative)
{
    return QStringLiteral(QK_DIAG_SOURCE_DIR) + u'/' + relative;
}

} // namespace

// Renders the diagnosis window against a live demo server whose school page fails, and saves a PNG
// into the folder named by the first argument. It prints the path on success and returns 1 if the
// diagnosis stalls or the file cannot be written.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    qk::ui::installFontSubstitutions();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QTemporaryDir dir;
    ServerClock clock;
    qk::demo::DemoServerOptions options;
    options.mediaDir = dir.filePath(QStringLiteral("media"));
    QDir().mkpath(options.mediaDir);
    const QString sample = source(QStringLiteral("demo/deployment.sample.ini"));
    qk::demo::DemoServer server(qk::demo::loadSeed(source(QStringLiteral("demo/seed.json"))),
                                qk::demo::loadDeployment(sample), options, clock);
    server.start(0, 0);
    // A 500 from /GetClassPoint.aspx makes the school server check fail, which gives the picture
    // its failure state.
    server.faults().set(qk::demo::Site::School, QStringLiteral("/GetClassPoint.aspx"),
                        {qk::demo::FaultKind::Status500});
    const QString settings = dir.filePath(QStringLiteral("deployment.ini"));
    qk::demo::writeDeploymentFor(sample, settings, server.schoolPort(), server.mediaPort());

    // Test doubles stand in for every service except HTTP. That goes through real curl wrapped in
    // LoggingTransport, so the checks reach the demo server.
    qk::test::TestServices doubles;
    doubles.process.environment.insert(QStringLiteral("QK_DEPLOYMENT"), settings);
    qk::net::CurlTransport curl;
    qk::net::LoggingTransport http(curl);
    qk::Services services{doubles.clock,   doubles.random,  doubles.boxes,   doubles.pointer,
                          doubles.process, doubles.windows, doubles.desktop, http};
    qk::AppState state;
    qk::applyBuildConstants(state);
    qk::Deployment deployment;
    qk::AppContext context{state, deployment, services};
    // Players are looked up in the build's players folder, so the playback checks use the real
    // players.
    qk::ui::SystemPlayerFactory players({}, QStringLiteral(QK_PLAYERS_FOLDER));

    qk::ui::FrmDiagnosis window(context, &players);
    // The window must stay alive after closing so that grab() can still draw it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    window.start();
    // Waits up to 60 seconds for every check to finish.
    if (!QTest::qWaitFor([&] { return window.isFinished(); }, 60000)) {
        std::fprintf(stderr, "the diagnosis did not finish\n");
        return 1;
    }
    // The short extra wait lets the final results repaint before the grab.
    QTest::qWait(300);
    const QString path = QDir(folder).filePath(QStringLiteral("diagnosis-window.png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
