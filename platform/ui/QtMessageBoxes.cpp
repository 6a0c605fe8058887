#include "platform/ui/QtMessageBoxes.h"

#include "platform/ui/ApplicationNames.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QWindow>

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

// The cream cards and teal buttons of the login and class panels, in the darker teals that keep
// the white captions legible (4.5:1) at rest, under the pointer and pressed; the focus border
// stands out from the cream by 3:1.
const char* const kBoxStyle = R"(
QMessageBox QLabel { color: rgb(31, 58, 95); }
QMessageBox QPushButton {
    min-width: 88px; min-height: 32px; padding: 2px 16px;
    border: 1px solid rgb(22, 88, 81); border-radius: 8px;
    background: rgb(29, 115, 105); color: white;
}
QMessageBox QPushButton:hover { background: rgb(34, 126, 114); }
QMessageBox QPushButton:pressed { background: rgb(22, 88, 81); }
QMessageBox QPushButton:focus { border: 2px solid rgb(205, 100, 45); }
)";

// A telephone number read off a box must stay whole: the line may break before it, never inside
// it. Its hyphens become non-breaking ones and the space after "TEL:" a non-breaking space, which
// look the same.
QString keepTelephonesWhole(const QString& text)
{
    static const QRegularExpression hyphen(QStringLiteral("(?<=\\d)-(?=\\d)"));
    static const QRegularExpression afterTel(QStringLiteral("(?<=TEL:) (?=\\d)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString kept = text;
    kept.replace(hyphen, QStringLiteral("\u2011"));
    kept.replace(afterTel, QStringLiteral("\u00a0"));
    return kept;
}

} // namespace

QFont QtMessageBoxes::textFont()
{
    // 微軟正黑體 is mapped to the installed sans-serif Chinese face by the program's font substitutions.
    QFont font(QStringLiteral("微軟正黑體"));
    font.setPointSizeF(14.25);
    return font;
}

int QtMessageBoxes::minimumWidth(const QString& caption)
{
    // Title bars draw in a bold face of about the text's size; icon plus three buttons take ~160 px.
    QFont titleFont = textFont();
    titleFont.setBold(true);
    return qMax(360, QFontMetrics(titleFont).horizontalAdvance(caption) + 200);
}

std::unique_ptr<QMessageBox> QtMessageBoxes::build(const QString& text, BoxIcon icon, BoxButtons buttons,
                                                   QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(productTitle());
    box->setIcon(toQt(icon));
    box->setTextFormat(Qt::PlainText);
    box->setText(keepTelephonesWhole(text));
    box->setFont(textFont());
    box->setStyleSheet(QString::fromLatin1(kBoxStyle));
    // The cream of the panels' cards behind the text and the buttons.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, QColor(249, 243, 238));
    box->setPalette(palette);
    box->setAutoFillBackground(true);
    box->setWindowModality(Qt::ApplicationModal);
    QPushButton* ok = box->addButton(QStringLiteral("確定"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    QPushButton* diagnose = nullptr;
    if (buttons == BoxButtons::OkCancel)
        cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    if (buttons == BoxButtons::OkDiagnose)
        diagnose = box->addButton(QStringLiteral("檢查連線與播放…"), QMessageBox::ActionRole);
    // Buttons in a message box take the application font, not the box's.
    for (QPushButton* button : {ok, cancel, diagnose})
        if (button)
            button->setFont(textFont());
    box->setDefaultButton(ok);
    // Closing the box with Escape or the title bar counts as Cancel, or as OK on an OK-only box.
    box->setEscapeButton(cancel ? cancel : ok);
    // The box sizes itself to its layout's minimum when shown; a spacer across the bottom row is
    // what keeps it from growing narrower than its caption.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(minimumWidth(box->windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

BoxAnswer QtMessageBoxes::show(const QString& text, BoxIcon icon, BoxButtons buttons)
{
    // The box belongs to no window: the one it is shown over may be deleted while the box waits (a
    // player closed after a dropped connection), and would delete the box with it. It is kept in
    // front of that window as its transient, which ends harmlessly when the window goes.
    const std::unique_ptr<QMessageBox> box = build(text, icon, buttons);
    if (QWidget* over = QApplication::activeWindow(); over != nullptr && over->windowHandle() != nullptr) {
        box->winId();
        box->windowHandle()->setTransientParent(over->windowHandle());
    }
    box->exec();
    const QAbstractButton* clicked = box->clickedButton();
    const QMessageBox::ButtonRole role =
        clicked ? box->buttonRole(const_cast<QAbstractButton*>(clicked)) : QMessageBox::InvalidRole;
    if (role == QMessageBox::ActionRole)
        return BoxAnswer::Diagnose;
    const bool okClicked = role == QMessageBox::AcceptRole;
    return okClicked || buttons != BoxButtons::OkCancel ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

} // namespace qk::platform
