#pragma once

#include "app/AppState.h"
#include "app/Deployment.h"

#include <memory>

namespace qk {
struct AppContext;
}
namespace qk::net {
class CurlTransport;
}
namespace qk::platform {
class SystemServices;
}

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

// The running program: owns the outside world, the shared state and the windows, and wires the
// handlers to the main window. main() only creates the application and calls run().
class Program final {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The start-up sequence; returns the process's exit status.
    int run();

private:
    bool loadMainWindow();
    void wireHandlers();
    void fillBrowseHooks(BrowseHooks& hooks);

    AppState m_state;
    Deployment m_deployment;
    std::unique_ptr<net::CurlTransport> m_http;
    std::unique_ptr<platform::SystemServices> m_system;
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
