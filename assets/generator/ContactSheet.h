#pragma once

#include <QImage>
#include <QString>

namespace qk::assets {

// Every written asset read back from folder (as the program will read it), laid out with its
// name on a neutral sheet, for looking at them all at once. Not part of the build.
QImage contactSheet(const QString& folder);

} // namespace qk::assets
