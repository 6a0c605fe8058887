/*
 * Answers whether window opacity will show through, and moves a widget into or out of the
 * stay-on-top layer. The platform branch is chosen at build time and, off Windows, also by Qt's
 * platform plugin name at run time.
 */
#include "platform/ui/WindowEffects.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(Q_OS_WIN)
#include "platform/win/LayeredWindow.h"
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include "platform/x11/CompositorProbe.h"
#endif

namespace qk::platform {

bool SystemWindowEffects::translucencySupported() const
{
#if defined(Q_OS_WIN)
    return win::osVariableSet();
#else
    const QString platform = QGuiApplication::platformName();
    // The offscreen and minimal plugins draw no real windows, so nothing composites.
    if (platform == u"offscreen" || platform == u"minimal")
        return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (platform == u"xcb")
        return x11::compositingManagerRunning();
#endif
    return true; // Wayland and macOS always composite
#endif
}

void SystemWindowEffects::setTopmost(QWidget& window, bool topmost) const
{
#if defined(Q_OS_WIN)
    // A widget with no native window yet has no handle to pass.
    if (window.internalWinId() != 0)
        win::setTopmost(static_cast<std::uintptr_t>(window.internalWinId()), topmost);
#endif
    // An unchanged flag returns early, since setting it would hide the window for nothing.
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    // Changing a window flag hides the window; show it again where it was.
    const bool wasVisible = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (wasVisible && topmost)
        window.show();
}

} // namespace qk::platform
