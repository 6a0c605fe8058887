#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

namespace qk::ui {

// The pointing hand shown over clickable widgets; the system's own when the picture is missing.
QCursor linkCursor();

// A picture of the program's resources (":/assets/<name>"); null when it is missing.
QPixmap assetPicture(const QString& name);

} // namespace qk::ui
