/*
 * Builds the main window through the fixture's makeWindow and checks it against the design: the
 * starting geometry of named widgets, the disk panel's captions and looks, how Windows font names
 * resolve, the session values and timer it starts with, what the load step does with a sample
 * edition, and how lesson rows are created and cleared. Visibility is read with isVisibleTo
 * against an ancestor, so most cases never show the window and still see each widget's own hidden
 * or shown state.
 */
#include "MainWindowFixture.h"

#include "platform/MousePointer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace qk::test {
namespace {

using DesignLayoutTest = MainWindowFixture;

// One expected widget geometry, looked up by object name so the check does not depend on how the
// window stores its children.
struct Placement {
    const char* name;
    // For example, an x of 64 px stands for 960 twips in the design.
    QRect pixels; // design twips / 15, rounded
};

// Positions relative to the container, before any resize.
const Placement kPlacements[] = {
    {"picLogin", {64, 424, 337, 305}},    {"picClass", {376, 72, 844, 438}},
    {"picDisk", {232, 144, 609, 417}},    {"picPlayer", {0, 0, 844, 566}},
    {"picStatus", {0, 696, 1265, 26}},    {"lblMain", {1168, 408, 251, 93}},
    {"lblLogOut", {1200, 520, 251, 92}},  {"lblPrevious", {1216, 632, 265, 117}},
    {"imgLoginHelp", {3, 0, 310, 70}},    {"picLoginSN", {63, 80, 265, 57}},
    {"PicLoginPass", {63, 140, 265, 57}}, {"txtSN", {16, 8, 177, 27}},
    {"txtPass", {16, 8, 177, 27}},        {"fraError", {0, 88, 331, 91}},
    {"cmdOK", {3, 216, 225, 76}},         {"cmdClear", {251, 208, 76, 81}},
    {"cmbClass", {192, 16, 465, 35}},     {"lblPoint", {664, 16, 137, 33}},
    {"imgGoBig", {656, 76, 124, 33}},     {"lblWeek_0", {56, 120, 577, 35}},
    {"lblGoSee_0", {663, 123, 108, 26}},  {"lblNotUpload_0", {663, 123, 108, 26}},
    {"lblLine_0", {0, 160, 825, 5}},      {"cmdPrevious", {32, 368, 155, 57}},
    {"cmdNext", {208, 368, 155, 57}},     {"lblPages", {384, 376, 196, 33}},
    {"chkShowOK", {584, 368, 17, 43}},    {"imgShowOK", {605, 380, 250, 30}},
    {"imgDisk_0", {24, 160, 131, 41}},    {"imgDisk_9", {224, 352, 131, 41}},
    {"lblDisk_4", {52, 360, 87, 27}},     {"lblDisk_5", {252, 168, 87, 27}},
    {"lblDisk_6", {248, 216, 87, 27}},    {"optWMP", {408, 248, 17, 27}},
    {"optFlash", {408, 280, 17, 27}},     {"picUseFlash", {400, 208, 193, 33}},
    {"picStatus1", {0, 0, 401, 25}},      {"Picture2", {400, 0, 105, 25}},
};

// Geometry is relative to each widget's parent, so entries inside a panel (txtSN, cmdOK) are
// checked against that panel's corner, not the window's.
TEST_F(DesignLayoutTest, WidgetsStartAtTheirDesignPlaces)
{
    ui::FrmMain& main = makeWindow();
    for (const Placement& placement : kPlacements) {
        const auto* widget = main.findChild<QWidget*>(QString::fromLatin1(placement.name));
        // A missing name stops the case here, so later placements go unchecked until it is found;
        // a wrong rectangle only records a failure and the loop goes on.
        ASSERT_NE(widget, nullptr) << placement.name;
        EXPECT_EQ(widget->geometry(), placement.pixels) << placement.name;
    }
}

TEST_F(DesignLayoutTest, CaptionsPositionsAndLooksOfTheDiskPanel)
{
    ui::FrmMain& main = makeWindow();
    const ui::DiskPanel& disk = main.picDisk();
    EXPECT_EQ(disk.lblDisk(0)->text(), QStringLiteral("第一片"));
    EXPECT_EQ(disk.lblDisk(9)->text(), QStringLiteral("第十片"));
    EXPECT_EQ(disk.lblWMP()->pos(), QPoint(424, 248));
    EXPECT_EQ(disk.lblHelp()->text(), QStringLiteral("常見問題"));
    EXPECT_TRUE(disk.lblCodecs()->font().underline());
    // Codecs is drawn as a link: underlined and in the dark blue this colour sets.
    EXPECT_EQ(disk.lblCodecs()->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_TRUE(disk.optWMP()->isChecked());
    EXPECT_FALSE(disk.optFlash()->isChecked());
    // BitmapCursor is Qt's shape for a custom picture cursor, so the disk pictures carry their own
    // cursor while the log-out label keeps the plain arrow.
    EXPECT_EQ(disk.imgDisk(3)->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(main.lblLogOut()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DesignLayoutTest, WindowsFontNamesResolveToInstalledCjkFonts)
{
    ui::FrmMain& main = makeWindow();
    const QLineEdit* txtSN = main.picLogin().txtSN();
    // font().family() keeps the Windows name asked for; QFontInfo on the next line reports the
    // installed face Qt actually chose, so the pair shows the mapping.
    EXPECT_EQ(txtSN->font().family(), QStringLiteral("標楷體"));
    EXPECT_EQ(QFontInfo(txtSN->font()).family(), QStringLiteral("AR PL UKai TW"));
    EXPECT_TRUE(txtSN->font().bold());
    // 新細明體 draws its Chinese from UMing and its Latin from a proportional serif (FontSubstitutionTest).
    EXPECT_EQ(main.picStatus().lblVersion()->font().family(), QStringLiteral("新細明體"));
    EXPECT_EQ(QFontInfo(main.picDisk().Label1()->font()).family(), QStringLiteral("Noto Sans CJK TC"));
}

TEST_F(DesignLayoutTest, TheSessionsValuesStartEmptyAndStayOutOfTheWidgets)
{
    ui::FrmMain& main = makeWindow();
    const Session& session = state.session;
    EXPECT_FALSE(session.pendingEnd.has_value());
    EXPECT_FALSE(session.opened.has_value());
    EXPECT_TRUE(session.classes.isEmpty());
    EXPECT_EQ(session.wrongEntries, 0);
    EXPECT_EQ(session.lockOuts, 0);
    EXPECT_EQ(session.keepAliveTicks, 0);
    // Kept out of the widgets, where every accessibility client would read them.
    for (const char* name : {"lblLogoutCmd", "lblmovie", "lblTimer2", "lblErrCount", "lblErrTimes", "cmbClassID"})
        EXPECT_EQ(main.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    // The one-minute timer runs from construction, before any load step or login.
    EXPECT_TRUE(main.Timer2()->isActive());
    EXPECT_EQ(main.Timer2()->interval(), 60000);
    EXPECT_EQ(main.picLogin().txtPass()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(main.fields().currentPage, 0);
    EXPECT_FALSE(main.fields().fillingClassList);
}

TEST_F(DesignLayoutTest, LoadStepAppliesTheEditionAndPreparesTheLoginScreen)
{
    ui::FrmMain& main = makeWindow();
    // Asserted because every check below reads values the load step writes into the window and
    // into state.
    ASSERT_TRUE(main.Form_Load(sampleEdition()));

    EXPECT_EQ(main.windowTitle(), QStringLiteral("測試補習班線上補課"));
    EXPECT_EQ(main.picStatus().lblStatusName()->text(), QStringLiteral("測試補習班線上補課 TEL: 02-1234-5678"));
    EXPECT_EQ(main.picStatus().lblVersion()->text(), QStringLiteral("版本: 1.1.6"));
    EXPECT_EQ(state.edition.contactLine, QStringLiteral("測試補習班 TEL: 02-1234-5678"));
    EXPECT_EQ(main.fields().mediaHost, QStringLiteral("media.invalid"));
    EXPECT_EQ(state.serverHost, QStringLiteral("school.invalid:8080"));
    EXPECT_EQ(state.snLength, 7);
    // Both stay hidden after loading the sample edition.
    EXPECT_FALSE(main.picClass().chkShowOK()->isVisibleTo(&main.picClass()));
    EXPECT_FALSE(main.picClass().imgShowOK()->isVisibleTo(&main.picClass()));

    EXPECT_TRUE(main.picLogin().isVisibleTo(&main));
    EXPECT_FALSE(main.picClass().isVisibleTo(&main));
    EXPECT_FALSE(main.picDisk().isVisibleTo(&main));
    EXPECT_FALSE(main.picPlayer()->isVisibleTo(&main));
    // The load step leaves five lesson rows, the same count CreateLessonRows gives in the next
    // case.
    EXPECT_EQ(main.picClass().rowCount(), 5);
    // Exactly two pointer changes in this order: the hourglass while loading, then the default
    // pointer put back.
    EXPECT_EQ(doubles.pointer.history(),
              (QList<platform::Pointer>{platform::Pointer::Hourglass, platform::Pointer::Default}));
}

TEST_F(DesignLayoutTest, CreatedRowsAreRowZeroMovedDownByHalfAnInch)
{
    ui::FrmMain& main = makeWindow();
    main.CreateLessonRows();
    const ui::ClassPanel& grid = main.picClass();
    ASSERT_EQ(grid.rowCount(), 5);
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Row i sits 48 px (720 twips) below row 0; row 4, for example, is 192 px down.
        const QPoint down(0, 48 * i);
        EXPECT_EQ(grid.lblWeek(i)->geometry(), grid.lblWeek(0)->geometry().translated(down));
        EXPECT_EQ(grid.lblGoSee(i)->geometry(), grid.lblGoSee(0)->geometry().translated(down));
        EXPECT_EQ(grid.lblLine(i)->geometry(), grid.lblLine(0)->geometry().translated(down));
        EXPECT_EQ(grid.lblCannot(i)->geometry(), grid.lblCannot(0)->geometry().translated(down));
        // Created rows follow row zero's naming, lblWeek_ plus the index, so findChild can reach
        // them by name.
        EXPECT_EQ(grid.lblWeek(i)->objectName(), QStringLiteral("lblWeek_") + QString::number(i));
        EXPECT_EQ(grid.lblWeek(i)->font(), grid.lblWeek(0)->font());
        EXPECT_TRUE(grid.lblWeek(i)->isVisibleTo(&grid));
        // Each pointer is cast to QWidget* so the braced list deduces one element type across the
        // different label classes.
        for (const QWidget* hidden :
             {static_cast<QWidget*>(grid.lblGoSee(i)), static_cast<QWidget*>(grid.lblLine(i)),
              static_cast<QWidget*>(grid.lblCannot(i)), static_cast<QWidget*>(grid.lblNotLack(i)),
              static_cast<QWidget*>(grid.lblNotUpload(i))})
            EXPECT_FALSE(hidden->isVisibleTo(&grid)) << hidden->objectName().toStdString();
    }
}

TEST_F(DesignLayoutTest, ClearLessonGridBlanksEveryRow)
{
    ui::FrmMain& main = makeWindow();
    main.CreateLessonRows();
    const ui::ClassPanel& grid = main.picClass();
    for (int i = 0; i < grid.rowCount(); ++i) {
        // Every row is first given text and has all its markers shown, so that each blanking and
        // hiding by ClearLessonGrid is observable.
        grid.lblWeek(i)->setText(QStringLiteral("第%1週").arg(i));
        for (QWidget* shown : {static_cast<QWidget*>(grid.lblGoSee(i)), static_cast<QWidget*>(grid.lblLine(i)),
                               static_cast<QWidget*>(grid.lblCannot(i)), static_cast<QWidget*>(grid.lblNotLack(i)),
                               static_cast<QWidget*>(grid.lblNotUpload(i))})
            shown->show();
    }

    main.ClearLessonGrid();

    for (int i = 0; i < grid.rowCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(grid.lblWeek(i)->text().isEmpty());
        // Clearing empties the week caption but keeps it shown, while every marker beside it is
        // hidden.
        EXPECT_TRUE(grid.lblWeek(i)->isVisibleTo(&grid));
        EXPECT_FALSE(grid.lblGoSee(i)->isVisibleTo(&grid));
        EXPECT_FALSE(grid.lblLine(i)->isVisibleTo(&grid));
        EXPECT_FALSE(grid.lblCannot(i)->isVisibleTo(&grid));
        EXPECT_FALSE(grid.lblNotLack(i)->isVisibleTo(&grid));
        EXPECT_FALSE(grid.lblNotUpload(i)->isVisibleTo(&grid));
    }
}

} // namespace
} // namespace qk::test
