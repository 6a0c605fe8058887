#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace qk::platform {

namespace {

bool copyBytes(QFile& source, QFile& target)
{
    QByteArray chunk;
    while (!source.atEnd()) {
        chunk = source.read(1 << 16);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return false;
        if (target.write(chunk) != chunk.size())
            return false;
    }
    return source.error() == QFileDevice::NoError && target.flush();
}

} // namespace

bool replaceFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;

    const QFileInfo target(to);
    QString temporaryName;
    {
        QTemporaryFile temporary(target.absolutePath() + u"/." + target.fileName() + u".XXXXXX");
        if (!temporary.open() || !copyBytes(source, temporary))
            return false;
        temporary.setPermissions(source.permissions());
        temporary.setAutoRemove(false);
        temporaryName = temporary.fileName();
    } // Windows moves no file that is still open, and a closed QTemporaryFile may keep its handle.
    // std::filesystem::rename replaces an existing file in one step (rename(2), MoveFileExW with
    // MOVEFILE_REPLACE_EXISTING); a target in use or a directory in the way makes it fail cleanly.
    std::error_code error;
    std::filesystem::rename(temporaryName.toStdU16String(), target.absoluteFilePath().toStdU16String(), error);
    if (error) {
        QFile::remove(temporaryName);
        return false;
    }
    return true;
}

} // namespace qk::platform
