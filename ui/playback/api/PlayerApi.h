#pragma once

#include <QtGlobal>

// The players' interfaces live in one shared library, so that the program and the players module
// loaded at the first video agree on one copy of their meta-objects (signals connect across them).
#if defined(QK_BUILDING_PLAYER_API)
#define QK_PLAYER_API Q_DECL_EXPORT
#else
#define QK_PLAYER_API Q_DECL_IMPORT
#endif

namespace qk::ui {

// The program version this library was built with. The program updates itself by replacing its
// executable only, so a library left from another version is found and named, not trusted.
QK_PLAYER_API const char* playerApiVersion();

} // namespace qk::ui
