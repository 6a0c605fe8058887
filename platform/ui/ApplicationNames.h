#pragma once

#include <QString>

namespace qk::platform {

// The product's name as students see it: the caption of every message box and player window. The
// school's title once the edition is known (the main window's title), the bare product name before.
QString productTitle();
void setProductTitle(const QString& title);

// Names the application to Qt. Qt titles a window that has no title of its own after the
// application (or appends a display name to every title), and a new start closes other windows
// whose titles begin with the product title; so the name Qt uses for untitled windows must not
// begin with it, or a second start would close the untitled player and watermark windows of a
// running copy of this very build. No display name is set for the same reason.
void nameApplication();

} // namespace qk::platform
