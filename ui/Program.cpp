/*
 * Builds and runs the program. A Program either owns a curl transport with the system services
 * over it, or uses services handed to it. start loads the deployment and edition, makes the main
 * window and the objects that handle its panels, and then shows the window before the Qt loop
 * runs. Any Error or std::exception during start becomes an error box. The destructor takes
 * everything down in a fixed order: the handlers first, then the main window, and the forms last.
 */
#include "ui/Program.h"

#include "app/AppContext.h"
#include "app/DeploymentSettings.h"
#include "app/Editions.h"
#include "app/Startup.h"
#include "net/CurlTransport.h"
#include "platform/Error.h"
#include "platform/MessageBoxes.h"
#include "platform/MousePointer.h"
#include "platform/ProcessServices.h"
#include "ui/CloseOnTermination.h"
#include "ui/Forms.h"
#include "ui/SystemServices.h"
#include "ui/help/FrmDiagnosis.h"
#include "ui/help/FrmFeedBack.h"
#include "ui/help/FrmHelpWMP.h"
#include "ui/help/SupportLinks.h"
#include "ui/main/BrowseHooks.h"
#include "ui/main/ClassBrowser.h"
#include "ui/main/CredentialEntry.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/DiskPlayback.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LessonGrid.h"
#include "ui/main/LessonOpener.h"
#include "ui/main/LoginFlow.h"
#include "ui/main/SessionEnd.h"
#include "ui/widgets/ClickLabel.h"

#include <QApplication>
#include <QScreen>

namespace qk::ui {

// The system's own outside world, kept alive for as long as the program that uses it.
struct Program::RealSystems {
    net::CurlTransport http;
    // Declared after http, so http is built first and destroyed last, outliving the services made
    // over it.
    platform::SystemServices system{http};
};

Program::Program()
    : Program(std::make_unique<RealSystems>())
{
}

Program::Program(std::unique_ptr<RealSystems> systems)
    : m_real(std::move(systems))
    , m_services(m_real->system.services())
    , m_forms(std::make_unique<Forms>())
{
}

// Leaves m_real empty and uses the caller's services, which must then outlive the Program.
Program::Program(Services& services)
    : m_services(services)
    , m_forms(std::make_unique<Forms>())
{
}

Program::~Program()
{
    // FrmDiagnosis first gives up the player factory it was handed, which belongs to m_forms,
    // reset last.
    FrmDiagnosis::usePlayers(nullptr);
    m_supportLinks.reset();
    m_diskPlayback.reset();
    m_sessionEnd.reset();
    m_opener.reset();
    m_classes.reset();
    m_grid.reset();
    m_login.reset();
    m_main.reset();
    m_forms.reset();
}

int Program::run()
{
    // start returns a status only when the program must end at once; otherwise the window is up
    // and exec runs until the loop ends.
    if (const std::optional<int> status = start())
        return *status;
    return QApplication::exec();
}

std::optional<int> Program::start()
{
    QString failure;
    try {
        applyBuildConstants(m_state);
        CloseOtherCopies(m_services.windows);
        // A failed load ends the program with status 1 here, without the error box below.
        if (!loadMainWindow())
            return 1;
        // Placed over the screen's free area before it is shown maximised: the window is then laid
        // out once, at the size the student sees, instead of at its design size first and again
        // when the window manager maximises it.
        if (const QScreen* screen = m_main->screen())
            m_main->setGeometry(screen->availableGeometry());
        m_main->showMaximized();
        CloseOnTermination(*m_main);
        return std::nullopt;
    } catch (const Error& error) {
        failure = error.description();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    m_services.pointer.set(platform::Pointer::Hourglass);
    m_services.boxes.show(failure, platform::BoxIcon::Error);
    // The program runs on only while it has a window to run on.
    if (m_main && m_main->isVisible())
        return std::nullopt;
    return 1;
}

bool Program::loadMainWindow()
{
    Services& services = m_services;
    // An update copy finishes the update and ends here, before anything needs the settings.
    if (const auto target = pendingUpdateTarget(services.process.programName(), services.process.commandLine()))
        FinishUpdate(*target, services.process, services.clock);

    // When the deployment cannot be loaded, its error is shown here and the load stops, before the
    // context, forms or window exist.
    try {
        m_deployment = loadDeployment(services.process);
    } catch (const Error& error) {
        services.boxes.show(error.description(), platform::BoxIcon::Error);
        return false;
    }

    m_context = std::make_unique<AppContext>(AppContext{m_state, m_deployment, services});
    // No player factory is given, so the forms make the system's own. The close request goes
    // through the main window's close, and only while that window exists.
    m_forms->configure({m_context.get(), nullptr,
                        [this] {
                            FrmHelpWMP help(m_main.get(), m_state.edition.contactLine);
                            help.exec();
                        },
                        [this] {
                            if (m_main)
                                m_main->close();
                        }});
    // The diagnosis window shares the forms' players; the destructor withdraws them before the
    // forms go.
    FrmDiagnosis::usePlayers(&m_forms->players());
    // Known before the window is made: its skin's pictures start decoding while its widgets are made.
    m_state.edition = applyDeployment(editionFor(m_state.custCode, m_state.inClassEdition), m_deployment);
    m_main = std::make_unique<FrmMain>(*m_context, *m_forms);
    wireHandlers();
    // Form_Load's result decides whether start goes on to show the window.
    return m_main->Form_Load(m_state.edition);
}

void Program::wireHandlers()
{
    FrmMain& main = *m_main;
    m_login = std::make_unique<LoginFlow>(main);

    m_hooks = std::make_unique<BrowseHooks>();
    // The hooks are filled before the grid, browser, opener and session end that are given them
    // are made.
    fillBrowseHooks(*m_hooks);
    m_grid = std::make_unique<LessonGrid>(main);
    m_classes = std::make_unique<ClassBrowser>(main, *m_grid);
    m_opener = std::make_unique<LessonOpener>(main, *m_grid, *m_classes, *m_hooks);
    m_sessionEnd = std::make_unique<SessionEnd>(main, *m_grid, *m_hooks);
    // Made last of these: the checkLessonVideos hook calls through m_diskPlayback, so that hook
    // must not run before this line.
    m_diskPlayback = std::make_unique<DiskPlayback>(main, *m_sessionEnd);

    m_supportLinks = std::make_unique<SupportLinks>(&main, *m_context);
    DiskPanel& disk = main.picDisk();
    SupportLinks* links = m_supportLinks.get();
    // links is the receiver of each connection, so all three connections end when the support
    // links are destroyed.
    QObject::connect(disk.lblCodecs(), &ClickLabel::clicked, links, &SupportLinks::lblCodecs_Click);
    QObject::connect(disk.lblRemoteDesktop(), &ClickLabel::clicked, links, &SupportLinks::lblRemoteDesktop_Click);
    QObject::connect(disk.lblHelp(), &ClickLabel::clicked, links, &SupportLinks::lblHelp_Click);
}

void Program::fillBrowseHooks(BrowseHooks& hooks)
{
    FrmMain& main = *m_main;
    // Each hook captures this or the main window, so a hook holds only while the Program and its
    // window live.
    hooks.checkLessonVideos = [this] { return m_diskPlayback->CheckLessonVideos(); };
    hooks.resetToLogin = [&main] { ResetToLogin(main); };
    // A player counts as open while either slot of the forms still holds a window.
    hooks.isPlayerOpen = [this] { return m_forms->wmpPlayer() != nullptr || m_forms->flashPlayer() != nullptr; };
    hooks.closePlayers = [this] {
        m_forms->unloadWMPPlayer();
        m_forms->unloadFlashPlayer();
    };
    // The players are unloaded through their own unload step first; then every other visible
    // top-level window is closed, while the main window stays open.
    hooks.unloadOtherWindows = [this] {
        m_forms->unloadAll();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != m_main.get() && window->isVisible())
                window->close();
    };
    hooks.offerSurvey = [this](const QString& stuSN) {
        FrmFeedBack::offer(*m_context, m_main->fields().mediaHost, stuSN);
    };
}

} // namespace qk::ui
