#pragma once

#include <QString>

namespace qk {

// The name the survey reports for a Windows version: "Win98" for any 4.x, "Win2000", "WinXP",
// "Win2003", "Vista", "Win7", "Win8", "Win8.1" for 5.0 to 6.3, otherwise "major.minor" ("10.0").
QString WindowsVersionName(unsigned long major, unsigned long minor);

// The running system's name. On Windows the table above applied to the true version numbers
// ("0.0" when the system cannot tell); elsewhere the system's own name and release, such as
// "Linux 6.1", so a report never claims a Windows version that is not there.
QString WindowsVersionName();

} // namespace qk
