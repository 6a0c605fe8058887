/*
 * Turns request path segments into a file under the media root. Each segment is checked on its
 * own, then the joined path is canonicalized and must still lie under the canonical root.
 */
#include "demo/MediaFiles.h"

#include <QDir>
#include <QFileInfo>

namespace qk::demo {

bool isSafeSegment(const QString& segment)
{
    if (segment.isEmpty() || segment == u"." || segment == u"..")
        return false;
    for (const QChar c : segment)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

std::optional<QString> resolveMediaFile(const QString& root, const QStringList& segments)
{
    if (segments.isEmpty())
        return std::nullopt;
    for (const QString& s : segments)
        if (!isSafeSegment(s))
            return std::nullopt;
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    // An empty canonical path means the root does not exist.
    if (canonicalRoot.isEmpty())
        return std::nullopt;
    const QFileInfo file(canonicalRoot + u'/' + segments.join(u'/'));
    // A link may point anywhere; only its target counts, and that must stay inside the root.
    const QString target = file.canonicalFilePath();
    // The trailing "/" keeps a sibling such as "/srv/media2" from passing as inside "/srv/media".
    if (target.isEmpty() || !target.startsWith(canonicalRoot + u'/') || !QFileInfo(target).isFile())
        return std::nullopt;
    return target;
}

} // namespace qk::demo
