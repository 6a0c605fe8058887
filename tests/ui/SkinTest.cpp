/*
 * Checks that the customer code picks an edition, that the edition decides the main window's
 * background, panel pictures and colours, and how the picture store keeps, cuts and redraws its
 * pictures. Each test builds a window through the fixture, lays it out with resizeStep at a chosen
 * outer rectangle, then checks widgets against the store. Pictures are matched by cache key when
 * the same pixmap must be shared, or by pixels against a surface that a fresh store draws
 * directly. Where rows are created after the first resize, the test checks that later widgets
 * still get the edition's pictures.
 */
#include "MainWindowFixture.h"

#include "ui/main/Skin.h"
#include "ui/widgets/DesignScale.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>

namespace qk::test {
namespace {

// A cacheKey match means both pixmaps share one image, not just equal pixels; a null first picture
// never matches, so two empty pixmaps can't pass as the same picture.
bool samePicture(const QPixmap& a, const QPixmap& b)
{
    return !a.isNull() && a.cacheKey() == b.cacheKey();
}

struct SkinCase {
    const char16_t* custCode;
    ui::SkinEdition edition;
};

// The lower-case "l001", an unknown code and the empty code all expect Common, so only the exact
// listed codes choose their own edition.
const SkinCase kSkins[] = {
    {u"L059", ui::SkinEdition::Common}, {u"L001", ui::SkinEdition::L001},   {u"L028", ui::SkinEdition::L028},
    {u"L033", ui::SkinEdition::L033},   {u"l001", ui::SkinEdition::Common}, {u"W1237", ui::SkinEdition::Common},
    {u"", ui::SkinEdition::Common},
};

class SkinChoiceTest : public MainWindowFixture, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(SkinChoiceTest, EditionSelectsBackgroundAndPanelStyle)
{
    const SkinCase& c = GetParam();
    const QString custCode = QString::fromUtf16(c.custCode);
    // Checks the edition choice before any window is built, so a wrong mapping stops here rather
    // than showing up as confusing picture failures.
    ASSERT_EQ(editionFor(custCode, false).skin, c.edition);

    ui::FrmMain& main = makeWindow(custCode);
    main.resizeStep(QRect(0, 0, 1280, 800));
    const ui::PictureStore& store = main.frmTemp();
    // Every edition other than Common counts as white: its panels show no picture and its login
    // fields use the white box frame.
    const bool white = c.edition != ui::SkinEdition::Common;

    const std::initializer_list<const ui::PicturePanel*> styled = {
        &main.picLogin(), &main.picClass(), &main.picDisk(), main.picDisk().picUseWMP(), main.picDisk().picUseFlash()};
    for (const ui::PicturePanel* panel : styled) {
        if (white)
            EXPECT_TRUE(panel->picture().isNull()) << panel->objectName().toStdString();
        else
            EXPECT_TRUE(samePicture(panel->picture(), store.PicBoxCommonShown())) << panel->objectName().toStdString();
    }
    const QPixmap& frame = white ? store.imgLoginBoxWhite() : store.imgLoginBoxCommon();
    EXPECT_TRUE(samePicture(main.picLogin().picLoginSN()->picture(), frame));
    EXPECT_TRUE(samePicture(main.picLogin().PicLoginPass()->picture(), frame));
    // The option buttons' back colour follows the same split: pure white for white editions, a
    // warm tone for Common.
    const QColor optionBack = white ? QColor(255, 255, 255) : QColor(249, 243, 238);
    EXPECT_EQ(main.picDisk().optWMP()->palette().color(QPalette::Window), optionBack);
    EXPECT_EQ(main.picDisk().optFlash()->palette().color(QPalette::Window), optionBack);
    // The background is stretched to the outer width and the height less 700 twips.
    EXPECT_EQ(main.clientArea()->picture().size(), QSize(1280, 753));

    const bool l028 = c.edition == ui::SkinEdition::L028;
    // Only L028 gets the larger watch button, and only there does imgGoUp share its pixmap with
    // the L028 picture.
    EXPECT_EQ(main.picClass().imgGoBig()->size(), l028 ? QSize(133, 36) : QSize(124, 33));
    EXPECT_EQ(samePicture(store.imgGoUp(), store.imgGoUp_L028()), l028);
}

INSTANTIATE_TEST_SUITE_P(Editions, SkinChoiceTest, ::testing::ValuesIn(kSkins),
                         [](const ::testing::TestParamInfo<SkinCase>& info) {
                             const QString code = QString::fromUtf16(info.param.custCode);
                             // The empty code is named "empty" because a parameterised test name
                             // can't be empty.
                             return code.isEmpty() ? std::string("empty") : code.toStdString();
                         });

using SkinTest = MainWindowFixture;

TEST_F(SkinTest, StoreHoldsEveryPictureAtItsStoredSize)
{
    ui::FrmMain& main = makeWindow();
    const ui::PictureStore& store = main.frmTemp();
    // Sizes as the store holds them, before any stretching or cutting for the design.
    EXPECT_EQ(store.PicCommon().size(), QSize(1262, 717));
    EXPECT_EQ(store.PicL028().size(), QSize(1912, 1075));
    EXPECT_EQ(store.PicBoxCommon().size(), QSize(1336, 1020));
    EXPECT_EQ(store.imgGoUp().size(), QSize(108, 26));
    EXPECT_EQ(store.imgGoDown().size(), QSize(107, 28));
    EXPECT_EQ(store.imgClearDown().size(), QSize(76, 77));
    EXPECT_EQ(store.imgPreviousDown().size(), QSize(265, 117));
}

TEST_F(SkinTest, L028WatchButtonsCoverRowsCreatedAfterTheFirstResize)
{
    ui::FrmMain& main = makeWindow(QStringLiteral("L028"));
    main.resizeStep(QRect(0, 0, 1280, 800));
    // Rows are made after the resize, so their watch buttons must take the L028 picture even
    // though the skin was already applied.
    main.CreateLessonRows();
    const ui::PictureStore& store = main.frmTemp();
    for (int i = 0; i < main.picClass().rowCount(); ++i)
        EXPECT_TRUE(samePicture(main.picClass().lblGoSee(i)->picture(), store.imgGoUp_L028())) << i;
    EXPECT_TRUE(samePicture(store.imgGoDown(), store.imgGoDown_L028()));
}

TEST_F(SkinTest, ResizingToTheSameSizeReusesTheBackgroundAndANewSizeRedrawsIt)
{
    ui::FrmMain& main = makeWindow();
    main.resizeStep(QRect(0, 0, 1280, 800));
    const qint64 first = main.clientArea()->picture().cacheKey();
    main.resizeStep(QRect(0, 0, 1280, 800));
    // An unchanged cache key shows the same-size resize reused the surface instead of drawing it
    // again.
    EXPECT_EQ(main.clientArea()->picture().cacheKey(), first);
    main.resizeStep(QRect(0, 0, 1024, 700));
    // The surface height is the outer height less 47: 800 gives 753, 700 gives 653.
    EXPECT_EQ(main.clientArea()->picture().size(), QSize(1024, 653));
}

TEST_F(SkinTest, PicturesDecodedAheadAreTheStoredPictures)
{
    // The window decodes its edition's large pictures ahead on a helper thread; what it draws must
    // be exactly what reading the pictures then would have given, for each edition's own set.
    // The background is also stretched ahead for the window's first layout, at the screen's free
    // area; any other size is drawn when asked for.
    for (const QString& custCode : {QStringLiteral("L059"), QStringLiteral("L028")}) {
        // The first size is the one the window stretches ahead; 1280 x 800 has to be drawn when it
        // is asked for.
        for (const QSize outer : {QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1280, 800)}) {
            ui::FrmMain& main = makeWindow(custCode);
            main.resizeStep(QRect(QPoint(0, 0), outer));
            const QString background =
                custCode == u"L028" ? QStringLiteral("PicL028.jpg") : QStringLiteral("PicCommon.jpg");
            // A fresh store draws the reference surface straight from the asset, so any difference
            // comes from the work done ahead.
            ui::PictureStore direct;
            const QImage expected = direct
                                        .drawSurface(QPixmap(QStringLiteral(":/assets/") + background),
                                                     ui::FrmMain::backgroundSurfaceSize(outer))
                                        .toImage();
            EXPECT_EQ(main.clientArea()->picture().toImage(), expected) << custCode.toStdString();
            const QImage box(QStringLiteral(":/assets/PicBoxCommon.jpg"));
            EXPECT_EQ(main.frmTemp().PicBoxCommon().toImage(), box) << custCode.toStdString();
            // The shown box picture is the stored one cut from its top-left corner at the panels'
            // reach.
            EXPECT_EQ(main.frmTemp().PicBoxCommonShown().toImage(),
                      box.copy(QRect(QPoint(0, 0), ui::FrmMain::panelReach())))
                << custCode.toStdString();
        }
    }
}

TEST_F(SkinTest, NoPanelShowsMoreOfTheBoxPictureThanTheStoreKeeps)
{
    // The store cuts the box picture at the panels' reach: a panel that grew past it would show a
    // band of its plain back colour at its right or bottom edge instead of the picture. Checked at
    // a smaller design too, where panels and picture shrink together.
    for (const QSize outer : {QSize(1920, 1080), QSize(800, 500)}) {
        ui::FrmMain& main = makeWindow();
        main.resizeStep(QRect(QPoint(0, 0), outer));
        if (outer.width() < 1000) {
            // Makes sure the 800 x 500 pass really runs at a smaller design; without that it would
            // only repeat the first pass.
            ASSERT_LT(ui::designScaleOf(&main.picClass()), 1.0);
        }
        const QSize kept = main.frmTemp().PicBoxCommonShown().size();
        // The cut can't be larger than the box picture itself, 1336 x 1020.
        EXPECT_EQ(kept, ui::FrmMain::panelReach().boundedTo(QSize(1336, 1020)));
        const std::initializer_list<const ui::PicturePanel*> panels = {&main.picLogin(), &main.picClass(),
                                                                       &main.picDisk(), main.picDisk().picUseWMP(),
                                                                       main.picDisk().picUseFlash()};
        for (const ui::PicturePanel* panel : panels) {
            const double scale = ui::designScaleOf(panel);
            // The one-pixel allowance covers rounding when panel sizes are scaled.
            EXPECT_LE(panel->width(), qRound(kept.width() * scale) + 1) << panel->objectName().toStdString();
            EXPECT_LE(panel->height(), qRound(kept.height() * scale) + 1) << panel->objectName().toStdString();
        }
    }
}

TEST_F(SkinTest, BackgroundIsHeldOnlyOnceTheWindowIsBeingResized)
{
    // The start's surface lets its picture go (memory at start); a second size means resizing, where
    // decoding the picture again for every size would cost more than a frame.
    ui::FrmMain& main = makeWindow(QStringLiteral("L028"));
    main.resizeStep(QRect(0, 0, 1380, 753));
    // 1380 x 753 is the first size laid out, the start's surface, so the store doesn't keep the
    // picture yet.
    EXPECT_FALSE(main.frmTemp().holdsBackground());
    main.resizeStep(QRect(0, 0, 1280, 800));
    // A second, different size means the window is being resized, so the picture is now held.
    EXPECT_TRUE(main.frmTemp().holdsBackground());
    main.resizeStep(QRect(0, 0, 1920, 1080));
    ui::PictureStore direct;
    // 1080 less 47 gives the 1033 surface height.
    EXPECT_EQ(main.clientArea()->picture().toImage(),
              direct.drawSurface(QPixmap(QStringLiteral(":/assets/PicL028.jpg")), QSize(1920, 1033)).toImage());
}

TEST_F(SkinTest, MissingPicturesLeaveWidgetsEmptyWithoutFailing)
{
    ui::FrmMain& main = makeWindow();
    ui::PictureButton* button = main.lblLogOut();
    button->setPicture(QPixmap());
    EXPECT_TRUE(button->picture().isNull());
    // With a null picture the button keeps its design size of 251 x 92 instead of taking the
    // picture's size.
    EXPECT_EQ(button->size(), QSize(251, 92));
}

} // namespace
} // namespace qk::test
