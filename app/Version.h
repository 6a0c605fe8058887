#pragma once

#include <QString>

namespace qk {

// "版本: major.minor.revision" of this build.
QString versionLabel();
// "major.minor.revision", as the media server's viewing record carries it.
QString versionText();

} // namespace qk
