#include "platform/ui/QtMessageBoxes.h"

#include "platform/ui/ApplicationNames.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace qk::platform {

namespace {

QMessageBox::Icon toQt(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

BoxAnswer QtMessageBoxes::show(const QString& text, BoxIcon icon, BoxButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(productTitle());
    box.setIcon(toQt(icon));
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* ok = box.addButton(QStringLiteral("確定"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (buttons == BoxButtons::OkCancel)
        cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    // Closing the box with Escape or the title bar counts as Cancel, or as OK on an OK-only box.
    box.setEscapeButton(cancel ? cancel : ok);
    box.exec();
    return box.clickedButton() == ok || !cancel ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

} // namespace qk::platform
