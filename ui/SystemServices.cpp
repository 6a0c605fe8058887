#include "ui/SystemServices.h"

#include "platform/SystemTopLevelWindows.h"

#include <QGuiApplication>

namespace qk::platform {

SystemServices::SystemServices(net::HttpTransport& http)
    : m_windows(makeTopLevelWindows(QGuiApplication::platformName()))
    , m_services{m_clock, m_random, m_boxes, m_pointer, m_process, *m_windows, m_desktop, http}
{
}

SystemServices::~SystemServices() = default;

} // namespace qk::platform
