/*
 * Loads libmpv at run time from one of the given names and fills the table of entry points the
 * players call. Every symbol is resolved before any failure is reported, so a library of the wrong
 * version is named once by its file. The returned table is shared by the players and keeps its own
 * reference to the loaded library, so the entry points stay with it as long as the table lives.
 */
#include "ui/playback/engines/MpvLibrary.h"

#include "platform/Error.h"
#include "platform/SharedLibrary.h"

namespace qk::ui {

QStringList MpvLibrary::defaultNames()
{
    return {QStringLiteral("libmpv.so.2"), QStringLiteral("libmpv-2.dll"), QStringLiteral("mpv-2.dll"),
            QStringLiteral("libmpv.so.1"), QStringLiteral("mpv-1.dll")};
}

std::shared_ptr<const MpvLibrary> MpvLibrary::load(const QStringList& names)
{
    auto mpv = std::make_shared<MpvLibrary>();
    mpv->m_library = platform::SharedLibrary::load(names);
    platform::SharedLibrary& library = *mpv->m_library;
    bool complete = true;
    // Casts each resolved address to the type of the member it fills; a missing symbol leaves that
    // member null and clears complete.
    const auto bind = [&](auto& entry, const char* symbol) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(library.resolve(symbol));
        complete = complete && entry != nullptr;
    };
    bind(mpv->create, "mpv_create");
    bind(mpv->initialize, "mpv_initialize");
    bind(mpv->terminateDestroy, "mpv_terminate_destroy");
    bind(mpv->setOptionString, "mpv_set_option_string");
    bind(mpv->setPropertyString, "mpv_set_property_string");
    bind(mpv->command, "mpv_command");
    bind(mpv->observeProperty, "mpv_observe_property");
    bind(mpv->requestLogMessages, "mpv_request_log_messages");
    bind(mpv->waitEvent, "mpv_wait_event");
    bind(mpv->setWakeupCallback, "mpv_set_wakeup_callback");
    bind(mpv->errorString, "mpv_error_string");
    bind(mpv->renderContextCreate, "mpv_render_context_create");
    bind(mpv->renderContextSetUpdateCallback, "mpv_render_context_set_update_callback");
    bind(mpv->renderContextUpdate, "mpv_render_context_update");
    bind(mpv->renderContextRender, "mpv_render_context_render");
    bind(mpv->renderContextFree, "mpv_render_context_free");
    if (!complete)
        throw Error(QStringLiteral(u"播放元件版本不符: ") + library.fileName());
    return mpv;
}

} // namespace qk::ui
