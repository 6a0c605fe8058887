#include "app/Startup.h"

#include "app/BuildConfig.h"
#include "app/Editions.h"
#include "app/WaitSeconds.h"
#include "platform/Big5.h"
#include "platform/ExecutableNames.h"
#include "platform/ProcessServices.h"
#include "platform/TopLevelWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace qk {

BuildConstants thisBuild()
{
    return {QString::fromUtf8(build::customerCode), QString::fromUtf8(build::webCustomerNo), build::inClassEdition};
}

void applyBuildConstants(AppState& state, const BuildConstants& build)
{
    // Nothing of the student's may be digested or measured before the code page is known to work.
    platform::requireBig5();
    state.useServer = true;
    state.custCode = build.customerCode;
    state.webCustNo = build.webCustomerNo;
    state.inClassEdition = build.inClassEdition;
    if (!state.webCustNo.isEmpty())
        state.custCode = u'W' + state.webCustNo;
}

std::optional<QString> pendingUpdateTarget(const QString& programName, const QString& commandLine)
{
    // A one-letter name would leave no installed program to copy to.
    if (programName.size() < 2)
        return std::nullopt;
    if (programName.back().toUpper() == u'U' || commandLine == u"S")
        return programName.chopped(1);
    return std::nullopt;
}

[[noreturn]] void FinishUpdate(const QString& programName, platform::ProcessServices& process,
                               const platform::Clock& clock)
{
    const QString folder = process.programFolder() + u'/';
    const QString suffix = platform::executableSuffix();
    QString updateCopy = folder + programName + u'u' + suffix;
    // Windows finds XU.exe under the name Xu.EXE; a case-sensitive file system needs the real name.
    const QString upperCaseCopy = folder + programName + u'U' + suffix;
    if (!QFileInfo::exists(updateCopy) && QFileInfo::exists(upperCaseCopy))
        updateCopy = upperCaseCopy;
    const QString installed = folder + programName + suffix;

    // The old program may still be closing; give it up to two seconds to let go of its file.
    bool copied = process.copyFile(updateCopy, installed);
    for (int retry = 0; retry < 2 && !copied; ++retry) {
        WaitSeconds(clock, 1.0f);
        copied = process.copyFile(updateCopy, installed);
    }

    // A failed start is not reported: there is nothing left to show it in.
    process.startDetachedMinimized(installed, copied ? QStringList{QStringLiteral("S1")} : QStringList{});
    process.endProcessNow(0);
    std::abort(); // endProcessNow never returns; this keeps the promise if an implementation breaks it
}

QStringList singleInstancePrefixes()
{
    return {QStringLiteral("QuenlorKelvane"), editionFor(QStringLiteral("L001"), false).title};
}

void CloseOtherCopies(platform::TopLevelWindows& windows, const QStringList& prefixes)
{
    for (const platform::TopLevelWindow& window : windows.list()) {
        if (window.title.isEmpty() || window.ownProcess)
            continue;
        for (const QString& prefix : prefixes) {
            if (!prefix.isEmpty() && window.title.startsWith(prefix)) {
                windows.postClose(window.id);
                break;
            }
        }
    }
}

} // namespace qk
