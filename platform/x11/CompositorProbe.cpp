/*
 * Opens a short-lived xcb connection, looks up the _NET_WM_CM_S selection atom for its default
 * screen, and reports whether any client owns that selection.
 */
#include "platform/x11/CompositorProbe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace qk::platform::x11 {

bool compositingManagerRunning(const char* display)
{
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display, &screen);
    // xcb_connect returns a connection object even on failure, and it must still be disconnected.
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return false;
    }
    // For screen 0 the name is _NET_WM_CM_S0.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    const auto atomCookie = xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.c_str());
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, atomCookie, nullptr);
    bool owned = false;
    // only_if_exists: an atom nobody ever interned cannot have an owner.
    if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
        const auto ownerCookie = xcb_get_selection_owner(c, atom->atom);
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(c, ownerCookie, nullptr);
        owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
        // xcb allocates its replies with malloc, so they are released with free; freeing null does
        // nothing.
        std::free(owner);
    }
    std::free(atom);
    xcb_disconnect(c);
    return owned;
}

} // namespace qk::platform::x11
