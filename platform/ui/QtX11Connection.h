#pragma once

struct xcb_connection_t;

namespace qk::platform {

// The X connection Qt's platform plugin opened for the application's windows; null on any other
// platform, or before the application object exists.
xcb_connection_t* qtX11Connection();

} // namespace qk::platform
