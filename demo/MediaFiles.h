#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qk::demo {

// One path segment that names a customer, a folder or a file: never empty, ".", "..", or
// anything with a separator or a control character.
bool isSafeSegment(const QString& segment);

// The regular file that the segments name under root, with every link resolved; nothing when a
// segment is unsafe, the file is missing, or the resolved file lies outside root.
std::optional<QString> resolveMediaFile(const QString& root, const QStringList& segments);

} // namespace qk::demo
