#pragma once

#include "app/LoggingMessageBoxes.h"
#include "app/Services.h"
#include "net/LoggingTransport.h"
#include "platform/QtProcessServices.h"
#include "platform/StdRandomSource.h"
#include "platform/SteadyClock.h"
#include "platform/ui/QtDesktop.h"
#include "platform/ui/QtMessageBoxes.h"
#include "platform/ui/QtMousePointer.h"

#include <memory>

namespace qk::platform {

// The real outside world in one place: owns every system implementation and hands them out as
// qk::Services. The HTTP transport lives in the network layer and is given from outside. Requests
// and message boxes pass through the log on their way.
// Create after the QApplication (the window list depends on the Qt platform in use).
// It sits beside the composition root rather than in platform/: wiring the system objects into
// qk::Services needs the application's own types, which the platform layers must not know.
class SystemServices final {
public:
    explicit SystemServices(net::HttpTransport& http);
    ~SystemServices();
    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

    Services& services() { return m_services; }

private:
    SteadyClock m_clock;
    StdRandomSource m_random{m_clock};
    QtMessageBoxes m_boxes;
    LoggingMessageBoxes m_loggedBoxes{m_boxes};
    net::LoggingTransport m_loggedHttp;
    QtMousePointer m_pointer;
    QtProcessServices m_process;
    std::unique_ptr<TopLevelWindows> m_windows;
    QtDesktop m_desktop;
    Services m_services;
};

} // namespace qk::platform
