// A lesson title longer than its row ends in "…" and can be read whole in a tooltip.
#include "MainWindowFixture.h"

#include "ui/main/ClassPanelWeekLabel.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QtTest/QTest>

namespace qk::test {
namespace {

using WeekTitleTest = MainWindowFixture;

TEST_F(WeekTitleTest, LongTitleEllipsisAndTooltipShortTitleWhole)
{
    ui::FrmMain& main = makeWindow();
    // The rows must exist before lblWeek is asked for rows 0 and 3, and the window is shown so the
    // labels have their displayed size.
    main.picClass().CreateLessonRows();
    main.picClass().show();
    main.show();
    const QString shortTitle = QStringLiteral("第3週 數學");
    const QString longTitle =
        QStringLiteral("第12週 國三數學總複習：二次函數、相似形與圓的綜合應用（下）加強班精選題型解析");
    // Two rows are tried, so the result does not hang on the width of a single row.
    for (const int row : {0, 3}) {
        auto* label = qobject_cast<ui::WeekLabel*>(main.picClass().lblWeek(row));
        ASSERT_NE(label, nullptr) << row;
        struct {
            const QString& title;
            bool cut;
        } const cases[] = {{shortTitle, false}, {longTitle, true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "row " << row << " " << c.title.toStdString());
            label->setText(c.title);
            EXPECT_EQ(label->text(), c.title);
            EXPECT_EQ(label->isCut(), c.cut);
            const QString shown = label->shownText();
            // Whatever is shown, cut or whole, fits the label's contents width as measured in the
            // label's own font.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
            if (c.cut) {
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
                // chopped(1) drops the ellipsis; the rest must be a leading part of the full
                // title, so the cut removes text only from the end.
                EXPECT_TRUE(c.title.startsWith(shown.chopped(1)));
            } else {
                EXPECT_EQ(shown, c.title);
            }

            // A tooltip event at a point inside the label, sent synchronously, stands in for the
            // mouse resting there.
            QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(label, &hover);
            // The tooltip is set only for a cut title; a whole title leaves it empty.
            EXPECT_EQ(label->toolTip(), c.cut ? c.title : QString());
            if (c.cut) {
                EXPECT_TRUE(QToolTip::isVisible());
                EXPECT_EQ(QToolTip::text(), c.title);
            }
        }
    }
    // The last tooltip is hidden so that it does not outlast the test.
    QToolTip::hideText();
}

} // namespace
} // namespace qk::test
