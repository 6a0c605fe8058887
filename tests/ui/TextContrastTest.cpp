// The texts of the main window that are not pictures, measured where they are drawn: each label's
// colour against the panel picture behind each of its letters.
#include "MainWindowFixture.h"

#include "support/Contrast.h"
#include "ui/main/ClassPanelWeekLabel.h"
#include "ui/widgets/Make.h"

#include <QLabel>
#include <limits>

namespace qk::test {
namespace {

// Drawn in a colour no design uses, a label's covered pixels are this colour or very near it (the
// thin strokes of small text are seldom covered whole).
const QColor kKey(255, 0, 255);

bool nearKey(const QColor& pixel)
{
    return pixel.red() >= 224 && pixel.green() <= 48 && pixel.blue() >= 224;
}

struct TextCase {
    const char* label;
    const char16_t* text; // empty: the design's own text
};

const TextCase kTexts[] = {
    {"lblPages", u"第1頁，共3頁"},
    {"lblPoint", u"剩餘 12 點"},
    {"lblWeek_0", u"第3週 指數律"},
    {"lblDiskGroup", u"國三數學 A 班"},
    {"lblDiskWeek", u"第3週 指數律"},
    {"Label1", u""},
    {"lblDisk_0", u""},
    {"lblWMP", u""},
    {"lblFlash", u""},
    {"lblCodecs", u""},
    {"lblHelp", u""},
    {"lblStatusName", u"測試補習班線上補課 TEL: 02-1234-5678"},
    {"lblVersion", u"版本: 1.1.6"},
};

using TextContrastTest = MainWindowFixture;

TEST_F(TextContrastTest, EveryLabelMeetsAaAgainstThePanelBehindIt)
{
    ui::FrmMain& main = makeWindow();
    main.resizeStep(QRect(0, 0, 1920, 1080));
    for (const TextCase& c : kTexts) {
        auto* label = main.findChild<QLabel*>(QString::fromLatin1(c.label));
        ASSERT_NE(label, nullptr) << c.label;
        if (c.text[0] != u'\0') {
            label->setText(QString::fromUtf16(c.text));
            label->adjustSize();
        }
        QWidget* panel = label->parentWidget();
        const QColor colour = label->palette().color(QPalette::WindowText);

        ui::setTextColor(label, kKey);
        const QImage covered = panel->grab(label->geometry()).toImage();
        const QString text = label->text();
        label->setText(QString());
        const QImage behind = panel->grab(label->geometry()).toImage();
        label->setText(text);
        ui::setTextColor(label, colour);

        int pixels = 0;
        double worst = std::numeric_limits<double>::infinity();
        for (int y = 0; y < covered.height(); ++y)
            for (int x = 0; x < covered.width(); ++x)
                if (nearKey(covered.pixelColor(x, y))) {
                    ++pixels;
                    worst = std::min(worst, contrastRatio(colour, behind.pixelColor(x, y)));
                }
        const QFont font = label->font();
        const double needed = requiredTextContrast(font.pointSizeF() * 4.0 / 3.0, font.bold());
        std::printf("%-14s %5.2f:1 (needs %.1f, %d px)\n", c.label, worst, needed, pixels);
        ASSERT_GT(pixels, 10) << c.label;
        EXPECT_GE(worst, needed) << c.label;
    }
}

// A lesson title keeps the design's red while it is large; shrunk below the large-text size, by a
// long title's smaller font or by the window's scale, it darkens enough for 4.5:1 on the panels.
TEST(TitleColour, BelowTheLargeTextSizeTheRedDarkensToAa)
{
    const struct {
        double pixels;
        bool bold;
        bool designRed;
    } rows[] = {
        {80.0 / 3.0, false, true},                            // 20 pt, a short title at the design's size
        {24.0, false, true},                                  // 18 pt: large
        {23.9, false, false},       {56.0 / 3.0, true, true}, // 14 pt bold: large
        {56.0 / 3.0, false, false}, {18.6, true, false},
        {16.0, false, false}, // a long title shrunk by the window's scale
        {40.0 / 3.0, false, false},
    };
    const QColor panels[] = {QColor(249, 243, 238), QColor(Qt::white)};
    for (const auto& row : rows) {
        const QColor colour = ui::WeekLabel::colourFor(row.pixels, row.bold);
        EXPECT_EQ(colour == QColor(255, 0, 0), row.designRed) << row.pixels << (row.bold ? " bold" : "");
        for (const QColor& panel : panels)
            EXPECT_GE(contrastRatio(colour, panel), requiredTextContrast(row.pixels, row.bold))
                << row.pixels << (row.bold ? " bold " : " ") << panel.name().toStdString();
    }
}

// The label itself follows its font: a long title's 10 pt is drawn dark, and back at 20 pt red.
TEST(TitleColour, TheWeekLabelTakesTheColourOfItsFontSize)
{
    ui::WeekLabel label;
    QFont font = label.font();
    font.setBold(false);
    for (const int points : {10, 14, 20, 10}) {
        font.setPointSize(points);
        label.setFont(font);
        EXPECT_EQ(label.palette().color(QPalette::WindowText), ui::WeekLabel::colourFor(points * 4.0 / 3.0, false))
            << points;
    }
}

} // namespace
} // namespace qk::test
