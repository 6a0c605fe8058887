#pragma once

// The main window of one edition over the real system services and no network: what the window
// benchmarks measure. Header-only; a folder without a CMakeLists.txt, so no benchmark of its own.
#include "app/AppContext.h"
#include "net/HttpTransport.h"
#include "platform/Error.h"
#include "ui/Forms.h"
#include "ui/SystemServices.h"
#include "ui/main/FrmMain.h"

#include <memory>

namespace qk::bench {

class NoTransport final : public net::HttpTransport {
public:
    QString getText(const QString&) override { throw Error(QStringLiteral("no network in benchmarks")); }
};

struct BenchWindow {
    NoTransport http;
    platform::SystemServices system{http};
    AppState state;
    Deployment deployment;
    AppContext context{state, deployment, system.services()};
    ui::Forms forms;
    std::unique_ptr<ui::FrmMain> window;

    explicit BenchWindow(const QString& custCode)
    {
        state.custCode = custCode;
        window = std::make_unique<ui::FrmMain>(context, forms);
    }
};

} // namespace qk::bench
