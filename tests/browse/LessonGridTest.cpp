/*
 * Checks how the class panel lays the shown lesson list onto its five fixed rows: the mark in each
 * row, the page count and caption, the paging buttons, the show-OK filter and the title font size.
 * Each test feeds comma-separated records through showLessons from BrowseFixture. It then reads
 * the result back from the panel's widgets and from grid, so the filter, the page number in
 * window->fields() and the row drawing must stay in step.
 */
#include "BrowseFixture.h"

#include <QCheckBox>
#include <QTest>

namespace qk::test {
namespace {

using platform::BoxIcon;

// What row i shows: "-" blank, "!" title only (drawing stopped there), otherwise the visible mark
// with its line: G watch button, C may not attend, N not absent, U not uploaded.
QString rowsShown(const ui::ClassPanel& panel)
{
    QString shown;
    for (int i = 0; i < panel.rowCount(); ++i) {
        const ui::LessonRow& row = panel.row(i);
        QString marks;
        if (!row.lblGoSee->isHidden())
            marks += u'G';
        if (!row.lblCannot->isHidden())
            marks += u'C';
        if (!row.lblNotLack->isHidden())
            marks += u'N';
        if (!row.lblNotUpload->isHidden())
            marks += u'U';
        // A row counts as one clean mark only when exactly one mark and its line are visible.
        // Anything else, such as two marks or a mark without its line, comes out wrapped in "?": G
        // and C both visible gives "?GC?".
        if (marks.isEmpty() && row.lblLine->isHidden())
            shown += row.lblWeek->text().isEmpty() ? u'-' : u'!';
        else if (marks.size() == 1 && !row.lblLine->isHidden())
            shown += marks;
        else
            shown += u'?' + marks + u'?';
    }
    return shown;
}

// One page-one scenario: the records to show, whether the show-OK box is ticked and whether an
// error box is expected, then the page count, row string and shown-list size that must follow.
struct GridCase {
    const char* name;
    QStringList records;
    bool filter;
    bool badRecordBox;
    int pages;
    QString page1Rows;
    qsizetype shownCount;
};

// Lets gtest name a failing case by its name field instead of dumping the struct.
void PrintTo(const GridCase& c, std::ostream* out)
{
    *out << c.name;
}

class LessonGridCases : public BrowseFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(LessonGridCases, DrawsPageOneOfTheShownList)
{
    const GridCase& c = GetParam();
    // The box is registered before drawing, since the short record raises it while the list is
    // shown.
    if (c.badRecordBox)
        doubles.boxes.expect(u"讀取資料發生錯誤"_q, BoxIcon::Error);
    panel().chkShowOK()->setChecked(c.filter); // runs the filter step on a change
    showLessons(c.records);

    EXPECT_EQ(grid->shown().size(), c.shownCount);
    EXPECT_EQ(grid->pageCount(), c.pages);
    EXPECT_EQ(panel().lblPages()->text(), u"第1頁，共"_q + QString::number(c.pages) + u"頁"_q);
    // The page caption and both paging buttons are hidden exactly when everything fits on one
    // page.
    EXPECT_EQ(panel().lblPages()->isHidden(), c.pages == 1);
    EXPECT_EQ(panel().cmdNext()->isHidden(), c.pages == 1);
    EXPECT_EQ(panel().cmdPrevious()->isHidden(), c.pages == 1);
    EXPECT_EQ(rowsShown(panel()), c.page1Rows);
    EXPECT_EQ(window->fields().currentPage, 1);
}

const QStringList kMixed = numberedLessons({u"2"_q, u"1"_q, u"3"_q, u"4"_q, u"5"_q, u"6"_q, u"0"_q});
const QStringList kWithShortRecord = {u"A,C7,M1,2"_q, u"B,C7,M2,1"_q, u"短,C7,M3"_q, u"D,C7,M4,2"_q};

// Five rows make a page, so 6 records need 2 pages and 11 need 3, while an empty list is still one
// page of blank rows. In kMixed the statuses 2, 1, 3, 4, 5 fill page one as GCGNG, and only three
// of the seven survive the filter. The short record has no status: drawing stops at its title with
// an error box, yet it still counts as shown. With the filter on, it and the status-1 record drop
// out, leaving two.
INSTANTIATE_TEST_SUITE_P(
    Grid, LessonGridCases,
    ::testing::Values(GridCase{"NoRecords", {}, false, false, 1, u"-----"_q, 0},
                      GridCase{"FiveRecords", numberedLessons(QStringList(5, u"2"_q)), false, false, 1, u"GGGGG"_q, 5},
                      GridCase{"SixRecords", numberedLessons(QStringList(6, u"2"_q)), false, false, 2, u"GGGGG"_q, 6},
                      GridCase{"ElevenRecords", numberedLessons(QStringList(11, u"3"_q)), false, false, 3, u"GGGGG"_q,
                               11},
                      GridCase{"MixedUnfiltered", kMixed, false, false, 2, u"GCGNG"_q, 7},
                      GridCase{"MixedFiltered", kMixed, true, false, 1, u"GGG--"_q, 3},
                      GridCase{"ShortRecordStopsDrawing", kWithShortRecord, false, true, 1, u"GC!--"_q, 4},
                      GridCase{"ShortRecordFilteredOut", kWithShortRecord, true, false, 1, u"GG---"_q, 2}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

using LessonGridTest = BrowseFixture;

// With the filter on, statuses 0 and 7 are dropped while 2 and 5 keep their order, and whole
// records, extra fields included, stay in the shown list.
TEST_F(LessonGridTest, FilterKeepsOrderAndRowsCarryTheirLesson)
{
    panel().chkShowOK()->setChecked(true);
    showLessons({u"一,C7,M1,2,x,y"_q, u"二,C7,M2,0"_q, u"三,C7,M3,5"_q, u"四,C7,M4,7"_q});
    EXPECT_EQ(shownList(), (QStringList{u"一,C7,M1,2,x,y"_q, u"三,C7,M3,5"_q}));
    ASSERT_TRUE(grid->lessonInRow(0).has_value());
    EXPECT_EQ(grid->lessonInRow(0)->movieId, u"M1"_q);
    EXPECT_EQ(grid->lessonInRow(0)->title, u"一"_q);
    EXPECT_EQ(panel().lblWeek(1)->text(), u"三"_q);

    // Statuses "0" and "7" come back as watch buttons once the filter is off.
    ui::ClickLabel* toggle = panel().imgShowOK();
    // Clicking the image label flips the check box as well, and the rows are redrawn from the full
    // list.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(panel().chkShowOK()->isChecked());
    EXPECT_EQ(rowsShown(panel()), u"GGGG-"_q);
    ASSERT_TRUE(grid->lessonInRow(3).has_value());
    EXPECT_EQ(grid->lessonInRow(3)->movieId, u"M4"_q);
    EXPECT_EQ(grid->lessonInRow(3)->status, u"7"_q);
    EXPECT_FALSE(grid->lessonInRow(4).has_value());
}

// The filter is reapplied to each newly shown list, so turning it off restores the current class's
// records, not an older list.
TEST_F(LessonGridTest, FilterFollowsEachNewLessonList)
{
    panel().chkShowOK()->setChecked(true);
    showLessons(kMixed);
    ASSERT_EQ(shownList().size(), 3);

    // Another class while the filter stays on, then the box toggled twice: never the old class.
    const QStringList other = {u"甲,C8,M1,4"_q, u"乙,C8,M2,5"_q};
    showLessons(other);
    EXPECT_EQ(shownList(), QStringList{u"乙,C8,M2,5"_q});
    grid->imgShowOK_Click();
    EXPECT_EQ(shownList(), other);
    grid->imgShowOK_Click();
    EXPECT_EQ(shownList(), QStringList{u"乙,C8,M2,5"_q});
    EXPECT_EQ(rowsShown(panel()), u"G----"_q);
}

// Each of these characters takes two bytes in Big5: 19 of them (38 bytes) keep 20 points, 20 (40
// bytes) give 14, and 56 (112 bytes) give 10, with the full title still set.
TEST_F(LessonGridTest, TitleFontSizeFromBig5Length)
{
    const QString character = u"課"_q;
    showLessons({character.repeated(19) + u",C,M,2"_q, character.repeated(20) + u",C,M,2"_q,
                 character.repeated(56) + u",C,M,2"_q, u"Short,C,M,2"_q});
    EXPECT_EQ(panel().lblWeek(0)->font().pointSize(), 20);
    EXPECT_EQ(panel().lblWeek(1)->font().pointSize(), 14);
    EXPECT_EQ(panel().lblWeek(2)->font().pointSize(), 10);
    // A row reused for a short title grows back.
    EXPECT_EQ(panel().lblWeek(3)->font().pointSize(), 20);
    EXPECT_EQ(panel().lblWeek(2)->text(), character.repeated(56));
}

// Eleven lessons make three pages, and previous on page 1 or next on page 3 leaves the page
// unchanged.
TEST_F(LessonGridTest, PagingStopsAtBothEnds)
{
    window->show();
    showLessons(numberedLessons(QStringList(11, u"2"_q)));

    QTest::mouseClick(panel().cmdPrevious(), Qt::LeftButton);
    EXPECT_EQ(window->fields().currentPage, 1);
    EXPECT_EQ(panel().lblWeek(0)->text(), u"第1課"_q);

    QTest::mouseClick(panel().cmdNext(), Qt::LeftButton);
    EXPECT_EQ(panel().lblPages()->text(), u"第2頁，共3頁"_q);
    EXPECT_EQ(panel().lblWeek(0)->text(), u"第6課"_q);
    QTest::mouseClick(panel().cmdNext(), Qt::LeftButton);
    EXPECT_EQ(window->fields().currentPage, 3);
    // Page 3 holds only lesson 11, so the other four rows are blank.
    EXPECT_EQ(rowsShown(panel()), u"G----"_q);
    EXPECT_EQ(panel().lblWeek(0)->text(), u"第11課"_q);

    QTest::mouseClick(panel().cmdNext(), Qt::LeftButton);
    EXPECT_EQ(window->fields().currentPage, 3);
    EXPECT_EQ(panel().lblPages()->text(), u"第3頁，共3頁"_q);

    QTest::mouseClick(panel().cmdPrevious(), Qt::LeftButton);
    EXPECT_EQ(window->fields().currentPage, 2);
    EXPECT_EQ(panel().lblWeek(4)->text(), u"第10課"_q);
}

TEST_F(LessonGridTest, TogglingTheFilterOnPageThreeGoesBackToPageOne)
{
    // 15 lessons, every third not to be made up: 10 remain with the filter, on two pages.
    QStringList statuses;
    for (int i = 0; i < 15; ++i)
        statuses.append(i % 3 == 2 ? u"4"_q : u"2"_q);
    showLessons(numberedLessons(statuses));
    grid->cmdNext_Click();
    grid->cmdNext_Click();
    ASSERT_EQ(window->fields().currentPage, 3);

    // Toggling the filter while on page 3 must return to page 1, since the filtered list has only
    // two pages.
    grid->imgShowOK_Click();
    EXPECT_TRUE(panel().chkShowOK()->isChecked());
    EXPECT_EQ(window->fields().currentPage, 1);
    EXPECT_EQ(panel().lblPages()->text(), u"第1頁，共2頁"_q);
    grid->cmdNext_Click();
    EXPECT_EQ(window->fields().currentPage, 2);
    // The kept lessons are 1, 2, 4, 5, 7, 8, 10, 11, 13 and 14, so page 2 starts with the sixth of
    // them, lesson 8.
    EXPECT_EQ(panel().lblWeek(0)->text(), u"第8課"_q);
    grid->cmdNext_Click();
    EXPECT_EQ(window->fields().currentPage, 2);
}

// Five rows of six widgets give thirty controls; paging and filtering may only change their
// contents, never add or remove children.
TEST_F(LessonGridTest, PagesAreDrawnOnTheSameThirtyControls)
{
    const QList<QWidget*> before = panel().findChildren<QWidget*>();
    QList<QObject*> rowWidgets;
    for (int i = 0; i < panel().rowCount(); ++i) {
        const ui::LessonRow& row = panel().row(i);
        rowWidgets << row.lblWeek << row.lblLine << row.lblGoSee << row.lblCannot << row.lblNotLack << row.lblNotUpload;
    }
    ASSERT_EQ(rowWidgets.size(), 30);

    showLessons(numberedLessons(QStringList(40, u"2"_q)));
    // Forty lessons make eight pages, so eight clicks also try to go past the last one.
    for (int page = 0; page < 8; ++page)
        grid->cmdNext_Click();
    grid->imgShowOK_Click();

    EXPECT_EQ(panel().findChildren<QWidget*>(), before);
    for (int i = 0; i < panel().rowCount(); ++i)
        EXPECT_EQ(panel().lblWeek(i), rowWidgets.at(i * 6));
}

} // namespace
} // namespace qk::test
