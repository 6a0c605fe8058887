#pragma once

#include "app/AppState.h"
#include "app/Deployment.h"

#include <memory>
#include <optional>

namespace qk {
struct AppContext;
struct Services;
} // namespace qk

namespace qk::ui {

class Forms;
class FrmMain;
struct BrowseHooks;
class ClassBrowser;
class DiskPlayback;
class LessonGrid;
class LessonOpener;
class LoginFlow;
class SessionEnd;
class SupportLinks;

// The running program: owns the shared state and the windows, and wires the handlers to the main
// window. main() only creates the application and calls run().
class Program final {
public:
    // On this system's network, message boxes, processes and windows.
    Program();
    // On an outside world of the caller's (tests hand in doubles); it must outlive the program.
    explicit Program(Services& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The start-up sequence, then the window events until the program ends; returns the exit status.
    int run();
    // The start-up sequence alone: an exit status when the program must end now, nothing when the
    // main window is up and the program goes on to run on window events.
    std::optional<int> start();

    FrmMain* mainWindow() const { return m_main.get(); }

private:
    struct RealSystems;
    explicit Program(std::unique_ptr<RealSystems> systems);

    bool loadMainWindow();
    void wireHandlers();
    void fillBrowseHooks(BrowseHooks& hooks);

    std::unique_ptr<RealSystems> m_real; // empty when the caller supplies the services
    Services& m_services;
    AppState m_state;
    Deployment m_deployment;
    std::unique_ptr<Forms> m_forms;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<FrmMain> m_main;
    std::unique_ptr<LoginFlow> m_login;
    std::unique_ptr<BrowseHooks> m_hooks;
    std::unique_ptr<LessonGrid> m_grid;
    std::unique_ptr<ClassBrowser> m_classes;
    std::unique_ptr<LessonOpener> m_opener;
    std::unique_ptr<SessionEnd> m_sessionEnd;
    std::unique_ptr<DiskPlayback> m_diskPlayback;
    std::unique_ptr<SupportLinks> m_supportLinks;
};

} // namespace qk::ui
