/*
 * Builds the real system objects and bundles them as Services; m_services is declared last, so
 * each member it refers to, including the platform-chosen window list, already exists.
 */
#include "ui/SystemServices.h"

#include "platform/SystemTopLevelWindows.h"
#include "platform/ui/QtX11Connection.h"

#include <QGuiApplication>

namespace qk::platform {

SystemServices::SystemServices(net::HttpTransport& http)
    : m_loggedHttp(http)
    , m_windows(makeTopLevelWindows(QGuiApplication::platformName(), qtX11Connection()))
    , m_services{m_clock, m_random, m_loggedBoxes, m_pointer, m_process, *m_windows, m_desktop, m_loggedHttp}
{
}

SystemServices::~SystemServices() = default;

} // namespace qk::platform
