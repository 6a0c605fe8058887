/*
 * Returns the program version this shared library was compiled with.
 */
#include "ui/playback/api/PlayerApi.h"

#include "app/BuildConfig.h"

namespace qk::ui {

const char* playerApiVersion()
{
    return build::version;
}

} // namespace qk::ui
