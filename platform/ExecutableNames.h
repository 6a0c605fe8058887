#pragma once

#include <QString>
#include <QtGlobal>

namespace qk::platform {

// The file-name ending of an executable: the update copies are named after it.
inline QString executableSuffix()
{
#ifdef Q_OS_WIN
    return QStringLiteral(".EXE");
#else
    return {};
#endif
}

} // namespace qk::platform
