// Every message box comes from the one service; its look is checked on what a student sees: the
// size of the text and a box wide enough for the whole caption.
#include "platform/ui/ApplicationNames.h"
#include "platform/ui/QtMessageBoxes.h"
#include "support/Contrast.h"
#include "ui/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace qk::test {
namespace {

using platform::BoxButtons;
using platform::BoxIcon;
using platform::QtMessageBoxes;

struct BoxCase {
    const char16_t* text;
    BoxIcon icon;
    BoxButtons buttons;
    int buttonCount;
};

const BoxCase kBoxes[] = {
    {u"確定要登出嗎?", BoxIcon::Question, BoxButtons::OkCancel, 2},
    {u"本次觀看將扣 1 點，確定要觀看嗎?", BoxIcon::Question, BoxButtons::OkCancel, 2},
    {u"OK", BoxIcon::None, BoxButtons::Ok, 1},
    {u"網路連線發生錯誤", BoxIcon::None, BoxButtons::OkDiagnose, 2},
    {u"連線失敗，請稍後再試。連線失敗，請稍後再試。連線失敗，請稍後再試。連線失敗，請稍後再試。", BoxIcon::Error,
     BoxButtons::Ok, 1},
};

TEST(MessageBoxLook, LegibleTextAndTheWholeCaption)
{
    ui::installFontSubstitutions();
    for (const BoxCase& c : kBoxes) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const std::unique_ptr<QMessageBox> box = QtMessageBoxes::build(text, c.icon, c.buttons);
        box->show();

        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text);
        // The text at least as large as the panels' 14-point labels, in a face that is really there.
        const QFontInfo shown(label->font());
        EXPECT_GE(shown.pointSizeF(), 14.0);
        EXPECT_TRUE(QFontMetrics(label->font()).inFont(QChar(u'扣')));

        QFont titleFont = label->font();
        titleFont.setBold(true);
        const int caption = QFontMetrics(titleFont).horizontalAdvance(platform::productTitle());
        // Room for the caption beside the window manager's icon and three buttons.
        EXPECT_GE(box->width(), caption + 160) << box->width();
        EXPECT_GE(box->width(), QtMessageBoxes::minimumWidth(platform::productTitle()));

        EXPECT_EQ(box->buttons().size(), c.buttonCount);
        for (QAbstractButton* button : box->buttons())
            EXPECT_GE(button->height(), 32) << button->text().toStdString();
        box->hide();
    }
}

// Measured on the drawn button, as a student sees it: the white caption against the button's face
// beside it, at rest, under the pointer and pressed.
TEST(MessageBoxLook, ButtonCaptionsStandOutFromTheButtonInEveryState)
{
    ui::installFontSubstitutions();
    const std::unique_ptr<QMessageBox> box =
        QtMessageBoxes::build(QStringLiteral("確定要登出嗎?"), BoxIcon::Question, BoxButtons::OkCancel);
    box->show();
    for (QAbstractButton* button : box->buttons()) {
        const auto measure = [&](const char* state) {
            const QImage drawn = button->grab().toImage();
            const QColor face = drawn.pixelColor(6, drawn.height() / 2);
            QColor lightest = face;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (drawn.pixelColor(x, y).lightness() > lightest.lightness())
                        lightest = drawn.pixelColor(x, y);
            EXPECT_GE(contrastRatio(lightest, face), 4.5) << button->text().toStdString() << " " << state;
        };
        measure("at rest");
        button->setAttribute(Qt::WA_UnderMouse, true);
        measure("under the pointer");
        button->setAttribute(Qt::WA_UnderMouse, false);
        button->setDown(true);
        measure("pressed");
        button->setDown(false);
    }
}

// The refusal names the number to call. However long the school's name before it, the box breaks
// its lines before the number or after it, never inside it.
TEST(MessageBoxLook, ATelephoneNumberIsNeverBrokenAcrossLines)
{
    ui::installFontSubstitutions();
    static const QRegularExpression number(QStringLiteral(u"TEL:\\W?\\d[\\d\\W]*\\d"));
    int wrapped = 0;
    for (int nameLength = 1; nameLength <= 40; ++nameLength) {
        const QString text = u"點數不足, 無法補課, 請洽" + QString(nameLength, u'補') + u" TEL: 02-2345-6789";
        SCOPED_TRACE(nameLength);
        const std::unique_ptr<QMessageBox> box = QtMessageBoxes::build(text, BoxIcon::Information, BoxButtons::Ok);
        box->show();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const QString shown = label->text();
        const QRegularExpressionMatch found = number.match(shown);
        ASSERT_TRUE(found.hasMatch()) << shown.toStdString();
        // The lines as the label lays them out at its width.
        QTextLayout layout(shown, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            if (line.textStart() == 0)
                continue;
            ++wrapped;
            EXPECT_FALSE(line.textStart() > found.capturedStart() && line.textStart() < found.capturedEnd())
                << "a line starts at " << shown.mid(line.textStart()).toStdString();
        }
        layout.endLayout();
    }
    EXPECT_GT(wrapped, 0) << "no text was long enough to wrap";
}

} // namespace
} // namespace qk::test
