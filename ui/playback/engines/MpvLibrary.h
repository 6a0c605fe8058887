#pragma once

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QStringList>
#include <memory>

namespace qk::platform {
class SharedLibrary;
}

namespace qk::ui {

// The libmpv entry points the player uses, resolved from a library loaded at run time. Only mpv's
// headers are used at build time; nothing links against libmpv.
struct MpvLibrary {
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&::mpv_set_option_string) setOptionString = nullptr;
    decltype(&::mpv_set_property_string) setPropertyString = nullptr;
    decltype(&::mpv_command) command = nullptr;
    decltype(&::mpv_observe_property) observeProperty = nullptr;
    decltype(&::mpv_request_log_messages) requestLogMessages = nullptr;
    decltype(&::mpv_wait_event) waitEvent = nullptr;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&::mpv_error_string) errorString = nullptr;
    decltype(&::mpv_render_context_create) renderContextCreate = nullptr;
    decltype(&::mpv_render_context_set_update_callback) renderContextSetUpdateCallback = nullptr;
    decltype(&::mpv_render_context_update) renderContextUpdate = nullptr;
    decltype(&::mpv_render_context_render) renderContextRender = nullptr;
    decltype(&::mpv_render_context_free) renderContextFree = nullptr;

    // Names tried in order: the Linux soname, then the names Windows builds of libmpv ship under.
    static QStringList defaultNames();
    // Loads and resolves; throws qk::Error when the library or one of its entry points is missing.
    static std::shared_ptr<const MpvLibrary> load(const QStringList& names = defaultNames());

private:
    std::shared_ptr<platform::SharedLibrary> m_library;
};

} // namespace qk::ui
