#pragma once

#include "platform/MessageBoxes.h"

#include <QFont>
#include <memory>

class QMessageBox;

namespace qk::platform {

// Application-modal QMessageBox with Traditional Chinese buttons and the application's display name
// as caption, kept in front of the active window (as its transient, not its child). Every box of the program
// comes from here, so they all share one look: the program's sans-serif Chinese face (its Latin
// letters and digits are proportional, so "扣 1 點" reads as one line of text), a size a student
// reads without leaning in, and a width that leaves the whole caption on the title bar.
class QtMessageBoxes final : public MessageBoxes {
public:
    BoxAnswer show(const QString& text, BoxIcon icon, BoxButtons buttons = BoxButtons::Ok) override;

    // The box show() runs, built but not shown.
    static std::unique_ptr<QMessageBox> build(const QString& text, BoxIcon icon, BoxButtons buttons,
                                              QWidget* parent = nullptr);
    static QFont textFont();
    // Narrowest box: the caption as a title bar draws it, with room for the window manager's
    // icon and buttons beside it.
    static int minimumWidth(const QString& caption);
};

} // namespace qk::platform
