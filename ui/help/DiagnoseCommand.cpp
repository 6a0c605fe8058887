/*
 * Runs the diagnosis from the command line and writes the first log record of each run.
 * runDiagnoseCommand builds the real system services over a curl transport, a small stage window
 * and a player self-test, and passes them as a diagnosis environment to the standard steps. It
 * spins the event loop until the run reports it is finished, then prints the report and turns the
 * lines' outcome into the exit status. screenScale is shared by the start record and the
 * environment.
 */
#include "ui/help/DiagnoseCommand.h"

#include "app/AppState.h"
#include "app/Diagnosis.h"
#include "app/Log.h"
#include "app/ResumeStore.h"
#include "app/Startup.h"
#include "app/Version.h"
#include "app/WindowsVersion.h"
#include "net/CurlTransport.h"
#include "platform/Console.h"
#include "platform/WaitOffThread.h"
#include "ui/SystemServices.h"
#include "ui/help/PlayerSelfTest.h"
#include "ui/playback/PlayerFactory.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

namespace qk::ui {

namespace {

double screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Relative to 96 dots per inch: a ratio of 1 at 144 dpi gives 1.5, logged as 150%; with no
    // primary screen the scale is 1.
    return screen ? screen->devicePixelRatio() * screen->logicalDotsPerInch() / 96.0 : 1.0;
}

} // namespace

bool wantsDiagnosis(const QStringList& arguments)
{
    // mid(1) drops the program's own path, so only the real arguments are searched.
    return arguments.mid(1).contains(QStringLiteral("--diagnose"));
}

void logProgramStart()
{
    AppState state;
    applyBuildConstants(state);
    qCInfo(lcApp).noquote() << QStringLiteral(
                                   "start: version %1, edition %2%3, system %4, Qt %5, platform %6, scale %7%")
                                   .arg(versionText(), state.custCode,
                                        state.inClassEdition ? QStringLiteral(" (in-class)") : QString(),
                                        WindowsVersionName(), QString::fromLatin1(qVersion()),
                                        QGuiApplication::platformName())
                                   .arg(qRound(screenScale() * 100));
}

int runDiagnoseCommand()
{
    net::CurlTransport http;
    platform::SystemServices system(http); // logs the requests
    Services& services = system.services();
    AppState state;
    applyBuildConstants(state);

    // Without a screen (a terminal over remote help with no display) the players have nothing to
    // draw on, and the second one's picture needs OpenGL.
    const QString platform = QGuiApplication::platformName();
    // On these Qt platforms nothing is drawn, so the stage stays hidden and the player test is
    // left out of the environment.
    const bool canDraw = platform != u"offscreen" && platform != u"minimal";
    QWidget stage;
    stage.setWindowTitle(QStringLiteral("檢查連線與播放"));
    stage.resize(192, 108);
    if (canDraw)
        stage.show();
    SystemPlayerFactory players;
    PlayerSelfTest playerTest(players, &stage);

    diagnosis::Environment environment{services.process,
                                       services.http,
                                       services.random,
                                       state,
                                       [](const std::function<void()>& work) { RunOffThread(work); },
                                       canDraw ? &playerTest : nullptr,
                                       QFileInfo(ResumeStore::defaultPath()).absolutePath(),
                                       logging::installed() ? logging::folder() : logging::defaultFolder(),
                                       WindowsVersionName(),
                                       screenScale(),
                                       {}};
    diagnosis::Run run(diagnosis::standardSteps(environment));
    run.onFinished = [] { QApplication::exit(0); };
    run.start();
    // exit() does nothing while no event loop runs, so when the run has already ended inside
    // start() exec() is skipped; otherwise it would wait forever.
    if (!run.isFinished())
        QApplication::exec();
    stage.hide();
    const QString report = diagnosis::reportText(run.lines(), diagnosis::lastDayLog(environment.logFolder));
    platform::writeToConsole(report.toUtf8());
    return diagnosis::allWell(run.lines()) ? 0 : 1;
}

} // namespace qk::ui
