#pragma once

#include "app/AppState.h"

#include <QStringList>
#include <optional>

namespace qk::platform {
class Clock;
class ProcessServices;
class TopLevelWindows;
} // namespace qk::platform

namespace qk {

// The edition constants a build carries (CMake cache options).
struct BuildConstants {
    QString customerCode;
    QString webCustomerNo;
    bool inClassEdition = false;
};
BuildConstants thisBuild();

// First thing at start: useServer on, the customer code (a web edition's is "W" + its number),
// the web customer number and the in-class flag. Throws qk::Error when this build cannot write the
// Traditional Chinese code page (platform/Big5.h), so such a build says so instead of starting.
void applyBuildConstants(AppState& state, const BuildConstants& build = thisBuild());

// The installed program's name when this start must finish a self-update, nothing on a normal start:
// an executable whose name ends in "u" or "U" is an update copy, and so is any start with the
// command line exactly "S"; either way the installed program is the name without its last character.
std::optional<QString> pendingUpdateTarget(const QString& programName, const QString& commandLine);

// Copies the update copy (programName + "u", plus ".EXE" on Windows) over the installed program in
// the program folder, trying three times a second apart while the old program may still be running,
// then starts the installed program minimised ("S1" when the copy succeeded) and ends the process.
[[noreturn]] void FinishUpdate(const QString& programName, platform::ProcessServices& process,
                               const platform::Clock& clock);

// Title prefixes of running copies that a new start asks to close: the default title and the title of
// the "L001" edition. This build's own edition title is deliberately not among them.
QStringList singleInstancePrefixes();

// Posts a close request to every other program's window whose title begins with one of the prefixes;
// windows without a title and this process's own windows are left alone. Does not wait.
void CloseOtherCopies(platform::TopLevelWindows& windows, const QStringList& prefixes = singleInstancePrefixes());

} // namespace qk
