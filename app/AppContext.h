#pragma once

#include "app/AppState.h"
#include "app/Deployment.h"
#include "app/Services.h"

namespace qk {

// Everything a window needs from outside itself, handed down from main().
struct AppContext {
    AppState& state;
    const Deployment& deployment;
    Services& services;
};

} // namespace qk
