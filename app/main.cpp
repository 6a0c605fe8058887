/*
 * Starts the program. It builds the application, installs font substitutions and wires the system
 * services around a transport whose every request throws. It fills the app state with server use
 * and the build's customer code, then creates the main window over that context. A failed
 * Form_Load ends the run with exit code 1 before any window shows; otherwise the maximised window
 * runs the event loop.
 */
#include "app/AppContext.h"
#include "app/BuildConfig.h"
#include "app/Editions.h"
#include "net/HttpTransport.h"
#include "platform/Error.h"
#include "platform/ui/SystemServices.h"
#include "ui/Fonts.h"
#include "ui/Forms.h"
#include "ui/main/FrmMain.h"

#include <QApplication>

namespace {
// Until the start-up sequence and the network layer are wired here, requests fail plainly.
class NoTransport final : public qk::net::HttpTransport {
public:
    // Each request throws qk::Error with a fixed message, so callers meet a failure instead of an
    // empty reply.
    QString getText(const QString&) override { throw qk::Error(QStringLiteral("無法連線")); }
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    qk::ui::installFontSubstitutions();
    NoTransport http;
    qk::platform::SystemServices system(http);
    qk::AppState state;
    state.useServer = true;
    state.custCode = QString::fromUtf8(qk::build::customerCode);
    const qk::Deployment deployment;
    qk::AppContext context{state, deployment, system.services()};
    qk::ui::Forms forms;
    // The window holds references into the context, state and services; locals are destroyed in
    // reverse order, so they outlive it.
    qk::ui::FrmMain window(context, forms);
    qk::Edition edition;
    edition.title = QStringLiteral("QuenlorKelvane");
    if (!window.Form_Load(edition))
        return 1;
    window.showMaximized();
    return app.exec();
}
