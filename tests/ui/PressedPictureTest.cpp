/*
 * Checks that picture buttons on a loaded main window switch to their pressed picture while a
 * mouse button is held and back on release, and that only a left release over the button counts as
 * a click. shownWindow builds the window through the fixture, loads it with an edition that
 * carries only the customer's skin, shows it and waits until it is exposed, so the tests press
 * drawn widgets. A button "shows" a picture only when it holds that same pixmap from the window's
 * picture store, compared by cache key.
 */
#include "MainWindowFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace qk::test {
namespace {

bool shows(const ui::PictureButton* button, const QPixmap& picture)
{
    // A null picture never matches, so an empty store entry cannot pass as shown; equal cache keys
    // mean the same pixmap data, not merely equal pixels.
    return !picture.isNull() && button->picture().cacheKey() == picture.cacheKey();
}

class PressedPictureTest : public MainWindowFixture {
protected:
    ui::FrmMain& shownWindow(const QString& custCode = QStringLiteral("L059"))
    {
        ui::FrmMain& main = makeWindow(custCode);
        Edition edition;
        // Only the skin is taken from the customer's edition; every other field keeps its default.
        edition.skin = editionFor(custCode, false).skin;
        // An EXPECT in a helper records a failure but still returns the window, so the calling
        // test goes on.
        EXPECT_TRUE(main.Form_Load(edition));
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        return main;
    }
};

TEST_F(PressedPictureTest, AnyMouseButtonShowsTheDownPictureUntilRelease)
{
    ui::FrmMain& main = shownWindow();
    const ui::PictureStore& store = main.frmTemp();
    struct Pair {
        ui::PictureButton* button;
        QPixmap down, up;
    };
    const Pair pairs[] = {{main.picLogin().cmdClear(), store.imgClearDown(), store.imgClearUp()},
                          {main.lblLogOut(), store.imgLogoutDown(), store.imgLogoutUp()},
                          {main.lblPrevious(), store.imgPreviousDown(), store.imgPreviousUp()}};
    for (const Pair& pair : pairs) {
        for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton}) {
            SCOPED_TRACE(pair.button->objectName().toStdString() + (mouse == Qt::LeftButton ? " left" : " right"));
            // A right press must show the down picture just as a left one does.
            QTest::mousePress(pair.button, mouse, {}, QPoint(5, 5));
            EXPECT_TRUE(shows(pair.button, pair.down));
            QTest::mouseRelease(pair.button, mouse, {}, QPoint(5, 5));
            EXPECT_TRUE(shows(pair.button, pair.up));
        }
    }
    // Unstretched pictures: the clear button is 4 pixels shorter while pressed.
    ui::PictureButton* clear = main.picLogin().cmdClear();
    QTest::mousePress(clear, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clear->size(), QSize(76, 77));
    QTest::mouseRelease(clear, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clear->size(), QSize(76, 81));
}

TEST_F(PressedPictureTest, ClickHappensOnlyForALeftReleaseOverTheButton)
{
    ui::FrmMain& main = shownWindow();
    ui::PictureButton* logout = main.lblLogOut();
    QSignalSpy clicks(logout, &ui::ClickLabel::clicked);

    QTest::mouseClick(logout, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);

    // A right click swaps the pictures but adds no click, so the count stays at 1.
    QTest::mouseClick(logout, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);

    const QPoint outside(logout->width() + 40, logout->height() + 40);
    QTest::mousePress(logout, Qt::LeftButton, {}, QPoint(10, 10));
    // Dragging off the button keeps the pressed picture; releasing there restores the up picture
    // without a click.
    QTest::mouseMove(logout, outside);
    EXPECT_TRUE(shows(logout, main.frmTemp().imgLogoutDown()));
    QTest::mouseRelease(logout, Qt::LeftButton, {}, outside);
    EXPECT_TRUE(shows(logout, main.frmTemp().imgLogoutUp()));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(PressedPictureTest, PressingOneWatchButtonChangesOnlyItsRow)
{
    ui::FrmMain& main = shownWindow();
    ui::ClassPanel& grid = main.picClass();
    grid.show();
    for (int i = 0; i < grid.rowCount(); ++i)
        grid.lblGoSee(i)->show();
    QSignalSpy clicks(&grid, &ui::ClassPanel::lblGoSeeClicked);
    const ui::PictureStore& store = main.frmTemp();

    QTest::mousePress(grid.lblGoSee(3), Qt::LeftButton, {}, QPoint(5, 5));
    for (int i = 0; i < grid.rowCount(); ++i)
        EXPECT_TRUE(shows(grid.lblGoSee(i), i == 3 ? store.imgGoDown() : store.imgGoUp())) << i;
    // Only the pressed row changes, and it takes the size 107 x 28.
    EXPECT_EQ(grid.lblGoSee(3)->size(), QSize(107, 28));
    QTest::mouseRelease(grid.lblGoSee(3), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(shows(grid.lblGoSee(3), store.imgGoUp()));
    ASSERT_EQ(clicks.count(), 1);
    // The signal's first argument is the row index of the pressed button, here 3.
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);
}

TEST_F(PressedPictureTest, L028RowsPressWithTheirOwnPair)
{
    ui::FrmMain& main = shownWindow(QStringLiteral("L028"));
    ui::ClassPanel& grid = main.picClass();
    const ui::PictureStore& store = main.frmTemp();
    QTest::mousePress(grid.lblGoSee(2), Qt::LeftButton, {}, QPoint(5, 5));
    // Customer L028 presses with its own pair of go pictures from the store instead of the shared
    // pair.
    EXPECT_TRUE(shows(grid.lblGoSee(2), store.imgGoDown_L028()));
    QTest::mouseRelease(grid.lblGoSee(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(shows(grid.lblGoSee(2), store.imgGoUp_L028()));
}

} // namespace
} // namespace qk::test
