/*
 * Turns a major/minor version pair into the survey's name, and names the running system through a
 * branch chosen at compile time. On Windows the true version numbers from the Windows helper go
 * through the same table. Elsewhere uname's system name is joined with the leading numbers of its
 * release.
 */
#include "app/WindowsVersion.h"

#include <QRegularExpression>

#if defined(Q_OS_WIN)
#include "platform/win/WindowsVersionWin.h"
#else
#include <sys/utsname.h>
#endif

namespace qk {

// Any pair outside the table comes back as plain numbers: 10.0 gives "10.0", and 5.3 falls through
// the switch to "5.3".
QString WindowsVersionName(unsigned long major, unsigned long minor)
{
    // The minor number is not looked at here, so 4.0 and 4.90 both give "Win98".
    if (major == 4)
        return QStringLiteral("Win98");
    if (major == 5) {
        switch (minor) {
        case 0:
            return QStringLiteral("Win2000");
        case 1:
            return QStringLiteral("WinXP");
        case 2:
            return QStringLiteral("Win2003");
        default:
            break;
        }
    }
    if (major == 6) {
        switch (minor) {
        case 0:
            return QStringLiteral("Vista");
        case 1:
            return QStringLiteral("Win7");
        case 2:
            return QStringLiteral("Win8");
        case 3:
            return QStringLiteral("Win8.1");
        default:
            break;
        }
    }
    return QString::number(major) + u'.' + QString::number(minor);
}

#if defined(Q_OS_WIN)

QString WindowsVersionName()
{
    const platform::win::WindowsVersionNumbers numbers = platform::win::trueWindowsVersion();
    return WindowsVersionName(numbers.major, numbers.minor);
}

#else

QString WindowsVersionName()
{
    utsname names{};
    // A failed uname call gives "unknown" rather than partly filled names.
    if (uname(&names) != 0)
        return QStringLiteral("unknown");
    // The release's leading "major.minor" ("6.1.0-18-amd64" gives "6.1"): enough to tell systems
    // apart without sending the machine's build details.
    const QString release = QString::fromLocal8Bit(names.release);
    // Static, so the pattern is built once for all calls. "5.15.0-generic" gives "5.15" and "6"
    // gives "6"; a release that does not begin with a digit is used whole.
    static const QRegularExpression leadingNumbers(QStringLiteral("^\\d+(\\.\\d+)?"));
    const QRegularExpressionMatch match = leadingNumbers.match(release);
    const QString shortRelease = match.hasMatch() ? match.captured(0) : release;
    return QString::fromLocal8Bit(names.sysname) + u' ' + shortRelease;
}

#endif

} // namespace qk
