/*
 * Checks the help menu and the two troubleshooting windows against their design and behaviour:
 * label placement, text, font and colour, window size and flags, keyboard exits, the modal chain
 * started from the menu, the diagnosis window, and the download-page and cache links. HelpFixture
 * builds any of the three windows by object name through make(), all sharing one AppContext whose
 * services are test doubles, so a test reads afterwards what a window asked of the desktop,
 * process and message-box services. FlashHelpTest also points HOME at a temporary folder before
 * each test, so the player cache that a click empties belongs to that test alone.
 */
#include "ModalWatcher.h"

#include "app/AppContext.h"
#include "support/TestServices.h"
#include "ui/Fonts.h"
#include "ui/help/FrmDiagnosis.h"
#include "ui/help/FrmHelp.h"
#include "ui/help/FrmHelpFlash.h"
#include "ui/help/FrmHelpWMP.h"
#include "ui/help/HelpLook.h"
#include "ui/help/PlayerCaches.h"
#include "ui/help/SupportLinks.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string_view>

namespace {

using namespace Qt::StringLiterals;

// Expected label colours, compared exactly against each label's WindowText palette entry; a row
// with no colour expects the window's own text colour instead.
const QColor linkBlue(0, 0, 192);
const QColor darkBlue(0, 0, 128);
const QColor black(0, 0, 0);
// The deployment's download page for most tests; it also serves as the expected text of the
// lblFlashPlayer label, so the page and the label's text cannot drift apart.
constexpr auto pageAddress = u"https://player.example.invalid/flashplayer/?loc=tw";

struct HelpFixture : ::testing::Test {
    HelpFixture()
    {
        // As the program does at start: the windows' font names map to installed faces.
        qk::ui::installFontSubstitutions();
        // Set before any window is built, because FrmHelpFlash reads the download page from the
        // deployment when it is constructed.
        deployment.playerDownloadPage = QString::fromUtf16(pageAddress);
    }

    // Any name other than the first two yields FrmHelpFlash, so a misspelt window name silently
    // tests that window.
    std::unique_ptr<QDialog> make(const QString& window)
    {
        if (window == u"frmHelp")
            return std::make_unique<qk::ui::FrmHelp>(context);
        if (window == u"frmHelpWMP")
            return std::make_unique<qk::ui::FrmHelpWMP>();
        return std::make_unique<qk::ui::FrmHelpFlash>(context);
    }

    qk::test::TestServices doubles;
    qk::AppState state;
    qk::Deployment deployment;
    // Declared after the fields it refers to: members are initialised in declaration order, so
    // moving this line above them would bind the context to unconstructed objects.
    qk::AppContext context{state, deployment, doubles.services};
};

struct LabelRow {
    const char16_t* window;
    const char16_t* name;
    // Designed positions divide by 15, so 240 twips become 16 pixels and 1200 twips become 80.
    int x; // pixels: twips / 15
    int y;
    const char16_t* text;
    const char16_t* family;
    bool underlined;
    // Left empty where the label keeps the window's default text colour.
    std::optional<QColor> colour;
    // True where the label sets its own non-arrow cursor; Label10 is such a label even though it
    // is not underlined and its click does nothing.
    bool linkCursor;
};

// Every label of the three windows, as designed in twips (shown here in pixels).
const LabelRow labelRows[] = {
    {u"frmHelp", u"lblWMP", 16, 16, u"Media player 無法播放", u"微軟正黑體", true, linkBlue, true},
    {u"frmHelp", u"lblFlash", 16, 56, u"Flash player 無法播放", u"微軟正黑體", true, linkBlue, true},
    {u"frmHelp", u"lblDiagnose", 16, 96, u"檢查連線與播放…", u"微軟正黑體", true, linkBlue, true},

    {u"frmHelpWMP", u"Label4", 16, 16, u"無法播放的解決方案", u"新細明體", false, linkBlue, false},
    {u"frmHelpWMP", u"Label7", 16, 40, u"(擇一即可，若無效就換其他方案)：", u"新細明體", false, linkBlue, false},
    {u"frmHelpWMP", u"Label3", 24, 80, u"方案1: 按\"下載影片解碼包\"，下載並安裝", u"新細明體", false, {}, false},
    {u"frmHelpWMP", u"Label6", 24, 120, u"方案2: 按\"使用Flash Player\"", u"新細明體", false, {}, false},
    {u"frmHelpWMP", u"Label1", 24, 160, u"方案3: 按\"下載遠端桌面\"，下載並安裝", u"新細明體", false, {}, false},
    {u"frmHelpWMP", u"Label2", 88, 184, u"然後打底下的客服電話，客服可以遠端連線協助", u"新細明體", false, {}, false},
    {u"frmHelpWMP", u"Label5", 16, 256, u"備註: 同一個影片在一定時間內重複看，只有第1次會扣點，", u"新細明體", false,
     black, false},
    {u"frmHelpWMP", u"Label11", 67, 280, u"第2次後不會再扣點", u"新細明體", false, black, false},

    {u"frmHelpFlash", u"Label2", 16, 16, u"狀況1: 出現1排英文字 We are unable to connect...", u"新細明體", false,
     linkBlue, false},
    {u"frmHelpFlash", u"Label10", 16, 48, u"方案1: ", u"新細明體", false, {}, true},
    {u"frmHelpFlash", u"lblDelCache", 80, 48, u"請按這裡解決", u"新細明體", true, darkBlue, true},
    {u"frmHelpFlash", u"Label3", 16, 80, u"方案2: 按\"使用Media Player\"", u"新細明體", false, {}, false},
    {u"frmHelpFlash", u"Label4", 16, 128, u"狀況2: 沒有出現狀況1的英文字，但是沒有影片畫面", u"新細明體", false,
     linkBlue, false},
    {u"frmHelpFlash", u"Label1", 16, 160, u"方案1: 請再等候幾分鐘到數十分鐘", u"新細明體", false, {}, false},
    {u"frmHelpFlash", u"Label5", 16, 192, u"方案2: 按\"使用Media Player\"", u"新細明體", false, {}, false},
    {u"frmHelpFlash", u"Label8", 16, 224, u"方案3: 重新下載flash player", u"新細明體", false, {}, false},
    {u"frmHelpFlash", u"lblFlashPlayer", 80, 248, pageAddress, u"新細明體", true, darkBlue, true},
    {u"frmHelpFlash", u"Label6", 16, 304, u"備註: 同一個影片在一定時間內重複看，只有第1次會扣點，", u"新細明體", false,
     black, false},
    {u"frmHelpFlash", u"Label7", 67, 328, u"第2次後不會再扣點", u"新細明體", false, black, false},
};

// Builds a fresh window for each row, so no label's state can leak from one row into the next.
TEST_F(HelpFixture, EveryLabelHasItsPlaceTextAndLook)
{
    for (const LabelRow& row : labelRows) {
        const QString window = QString::fromUtf16(row.window);
        const QString name = QString::fromUtf16(row.name);
        SCOPED_TRACE(QString(window + u'.' + name).toStdString());
        const std::unique_ptr<QDialog> form = make(window);
        // findChild searches recursively, so a label nested inside a frame is still found by its
        // object name.
        const auto* label = form->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), QPoint(row.x, row.y));
        EXPECT_EQ(label->text(), QString::fromUtf16(row.text));
        EXPECT_EQ(label->font().family(), QString::fromUtf16(row.family));
        // Smaller only where the text would not fit the window at its own size (fonts differ
        // between systems).
        if (label->font().pointSizeF() != 15.75) {
            QFont designed = label->font();
            designed.setPointSizeF(15.75);
            EXPECT_GT(label->x() + QFontMetrics(designed).horizontalAdvance(label->text()), form->width() - 8);
            EXPECT_GE(label->font().pointSizeF(), 8.0);
        }
        EXPECT_EQ(label->font().underline(), row.underlined);
        // value_or falls back to the form's palette, covering the rows that name no colour.
        const QColor expectedColour = row.colour.value_or(form->palette().color(QPalette::WindowText));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), expectedColour);
        // WA_SetCursor is set only when a widget's cursor was set explicitly, so this separates an
        // inherited arrow from a cursor the label chose itself.
        EXPECT_EQ(label->testAttribute(Qt::WA_SetCursor), row.linkCursor);
        EXPECT_EQ(label->cursor().shape() != Qt::ArrowCursor, row.linkCursor);
        EXPECT_FALSE(label->autoFillBackground());
        // Sized to its text: the whole text fits, nothing more than a line.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    }
}

TEST_F(HelpFixture, WindowsHaveTheirTitleSizeBorderAndPlace)
{
    // The client size is the design's size in pixels; for example frmHelp's 265 × 135 is 3975 ×
    // 2025 twips divided by 15.
    struct Row {
        const char16_t* window;
        const char16_t* title;
        QSize client;
        bool fixedSize;
        bool onTop;
        bool maximiseButton;
    };
    const Row rows[] = {
        {u"frmHelp", u"常見問題", {265, 135}, true, false, false},
        {u"frmHelpWMP", u"無法播放", {582, 318}, false, true, false},
        {u"frmHelpFlash", u"無法播放", {570, 368}, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.window).toStdString());
        const std::unique_ptr<QDialog> form = make(QString::fromUtf16(row.window));
        EXPECT_EQ(form->objectName(), QString::fromUtf16(row.window));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf16(row.title));
        // The design's size, or wider where a fixed text is drawn wider (another system's font).
        QSize needed = row.client;
        for (const QLabel* label : form->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            needed = needed.expandedTo(QSize(label->geometry().right() + 1 + 8, label->geometry().bottom() + 1));
        EXPECT_EQ(form->size(), needed);
        // A window counts as fixed size exactly when its minimum and maximum sizes are equal.
        EXPECT_EQ(form->minimumSize() == form->maximumSize(), row.fixedSize);
        EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), row.onTop);
        EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), row.maximiseButton);
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // The window's centre may sit up to 4 pixels (Manhattan distance) from the centre of the
        // available screen area, which leaves room for odd sizes and rounding.
        EXPECT_LE((form->geometry().center() - form->screen()->availableGeometry().center()).manhattanLength(), 4);
    }
}

// No window is a dead end: shown, each holds the keyboard on a visible control of its own, and
// Escape closes it. The Media Player's window, with nothing to click, has its own close button.
TEST_F(HelpFixture, EveryTroubleShootingWindowHasAFocusableWayOut)
{
    // frmHelp is left out, as its own test below reaches the troubleshooting windows through its
    // links.
    for (const char16_t* name : {u"frmHelpWMP", u"frmHelpFlash"}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            // A new window for each key, because the previous key has already closed the previous
            // one.
            const std::unique_ptr<QDialog> form = make(QString::fromUtf16(name));
            form->show();
            // The window is activated explicitly before waiting, so that focusWidget() reports the
            // control that would receive key presses.
            QApplication::setActiveWindow(form.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            QWidget* focus = form->focusWidget();
            ASSERT_NE(focus, nullptr) << "nothing in the window takes the keyboard";
            EXPECT_TRUE(focus->isVisible());
            EXPECT_TRUE(focus->focusPolicy() & Qt::TabFocus);
            // The focused control's rectangle, mapped into the form's coordinates, must lie wholly
            // inside the form, so it cannot be focused while out of sight.
            EXPECT_TRUE(form->rect().contains(QRect(focus->mapTo(form.get(), QPoint(0, 0)), focus->size())));
            // Return is tried only on frmHelpWMP; on frmHelpFlash the focused control is a link,
            // and Return would follow it instead of closing the window.
            if (key == Qt::Key_Return && name != std::u16string_view(u"frmHelpWMP"))
                continue; // Enter on the second player's link runs the link
            QTest::keyClick(focus, key);
            EXPECT_FALSE(form->isVisible()) << (key == Qt::Key_Escape ? "Escape" : "Enter");
        }
    }
    // The button reads as one and does not cover the texts.
    const std::unique_ptr<QDialog> wmp = make(u"frmHelpWMP"_s);
    auto* close = wmp->findChild<QPushButton*>(u"cmdClose"_s);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), u"關閉"_s);
    // Searches recursively, so no label at any depth may overlap the close button.
    for (const QLabel* label : wmp->findChildren<QLabel*>())
        EXPECT_FALSE(label->geometry().intersects(close->geometry())) << label->objectName().toStdString();
}

// Builds a bare dialog with one label far wider than a 3975-twip design, then checks that
// centreOnScreen either widens the window to fit the label or scales the whole design down.
TEST(HelpLook, AWindowGrowsToKeepItsFixedTextsWhole)
{
    QDialog window;
    auto* label = new QLabel(&window);
    // 120 copies of one wide character at 15.75 points are enough to pass the 265-pixel design
    // width, which the next assertion requires before the rest of the test means anything.
    qk::ui::help::placeLabel(label, u"Label1"_s, 240, 240, QString(120, u'字'),
                             {qk::ui::help::windowsFont(u"新細明體"_s, 15.75), std::nullopt});
    ASSERT_GT(label->geometry().right(), 3975 / 15);
    // The width the window should grow to: the label's right edge, plus one because right() is
    // inclusive, plus the 8-pixel margin.
    const int grown = label->geometry().right() + 1 + 8;
    qk::ui::help::centreOnScreen(&window, 3975, 1425);
    const QRect available = window.screen()->availableGeometry();
    // Which branch runs depends on the screen: the window must fit within the available width less
    // 16 pixels. For example, with 1000 pixels available and grown = 1200, the factor is max(0.5,
    // 984 / 1200) ≈ 0.82, so the label's font should come out near 15.75 × 0.82 ≈ 12.9 points.
    if (grown <= available.width() - 16) {
        EXPECT_EQ(window.width(), grown);
        // The height stays at the design's 1425 / 15 = 95 pixels, because only the width was
        // exceeded.
        EXPECT_EQ(window.height(), 1425 / 15);
    } else {
        // Wider than the screen: the whole design is drawn smaller, down to half its size, and
        // the window stays on the screen.
        const double factor = qMax(0.5, static_cast<double>(available.width() - 16) / grown);
        EXPECT_LE(window.width(), available.width() - 16);
        EXPECT_NEAR(label->font().pointSizeF(), 15.75 * factor, 0.3);
        // The label is checked against the window's width only above the half-size floor; at the
        // floor the design is not shrunk any further.
        if (factor > 0.5) {
            EXPECT_LE(label->geometry().right(), window.width());
        }
    }
}

// A link closes the menu before its window opens; closing that window ends the whole chain.
TEST_F(HelpFixture, MenuLinksCloseTheMenuThenOpenTheirWindowModally)
{
    // Each pair is a menu label and the object name of the window that clicking it should open.
    const std::pair<const char16_t*, const char16_t*> links[] = {{u"lblWMP", u"frmHelpWMP"},
                                                                 {u"lblFlash", u"frmHelpFlash"}};
    for (const auto& [link, target] : links) {
        SCOPED_TRACE(QString::fromUtf16(link).toStdString());
        QWidget main;
        main.show();
        qk::ui::SupportLinks supportLinks(&main, context);
        bool menuSeen = false;
        bool targetSeen = false;
        // Starts as true, so that if the target window is never observed, the expectation that the
        // menu was hidden fails instead of passing by default.
        bool menuVisibleThen = true;
        bool targetModal = false;
        qk::test::whenWindowShows(
            u"frmHelp"_s,
            [&](QWidget* menu) {
                // Registered from inside the menu's modal loop, before the click, so the watcher
                // is already polling when the target window's own modal loop starts.
                qk::test::whenWindowShows(
                    QString::fromUtf16(target),
                    [&](QWidget* window) {
                        menuVisibleThen = menu->isVisible();
                        // Accepts either kind of modality: the window's modal flag, or being the
                        // application's active modal widget while its exec loop runs.
                        targetModal = window->isModal() || QApplication::activeModalWidget() == window;
                        // Closing the target ends its modal loop, which is what lets lblHelp_Click
                        // return.
                        window->close();
                    },
                    &targetSeen);
                QTest::mouseClick(menu->findChild<QLabel*>(QString::fromUtf16(link)), Qt::LeftButton);
            },
            &menuSeen);

        // Blocks in the menu's modal loop; the nested watchers do the clicking and closing, and
        // the call returns once the whole chain has closed.
        supportLinks.lblHelp_Click();

        EXPECT_TRUE(menuSeen);
        EXPECT_TRUE(targetSeen);
        EXPECT_FALSE(menuVisibleThen);
        EXPECT_TRUE(targetModal);
        EXPECT_TRUE(main.isVisible());
        // After the chain has ended no modal window may remain, otherwise a later window would be
        // blocked.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(HelpFixture, TheDiagnosisLinkClosesTheMenuAndRunsTheDiagnosisInAWindowOfItsOwn)
{
    QWidget main;
    main.show();
    qk::ui::SupportLinks supportLinks(&main, context);
    bool menuSeen = false;
    qk::test::whenWindowShows(
        u"frmHelp"_s,
        [&](QWidget* menu) { QTest::mouseClick(menu->findChild<QLabel*>(u"lblDiagnose"_s), Qt::LeftButton); },
        &menuSeen);

    supportLinks.lblHelp_Click();

    ASSERT_TRUE(menuSeen);
    // The menu's modal loop has ended; the diagnosis is not modal and runs on beside the program.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A guarded pointer, so that deleting the window later makes it null instead of leaving it
    // dangling.
    QPointer<qk::ui::FrmDiagnosis> diagnosis;
    // The diagnosis window is found among the top-level widgets by object name and visibility,
    // because lblHelp_Click does not return it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"frmDiagnosis" && window->isVisible())
            diagnosis = qobject_cast<qk::ui::FrmDiagnosis*>(window);
    ASSERT_FALSE(diagnosis.isNull());
    EXPECT_FALSE(diagnosis->isModal());
    // Waits up to 20 seconds for the diagnosis to finish while the event loop keeps running, so
    // its checks can progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagnosis->isFinished(); }, 20000));
    // No settings file where the test's program looks: the first line says so and what to do, the
    // server checks are skipped (no request was made: the scripted transport has none).
    ASSERT_FALSE(diagnosis->lines().isEmpty());
    EXPECT_EQ(diagnosis->lines().first().outcome, qk::diagnosis::Outcome::Failed);
    EXPECT_EQ(diagnosis->progressBar()->value(), diagnosis->progressBar()->maximum());
    EXPECT_TRUE(diagnosis->report().contains(u"✖ 設定檔"_s));
    // Opened again, the window already open comes to the front instead of a second one.
    EXPECT_EQ(qk::ui::FrmDiagnosis::open(context), diagnosis.data());
    diagnosis->close();
    // Runs pending deleteLater requests, so the next line passes only if closing the window
    // scheduled its deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(diagnosis.isNull());
}

// Each test gets a cache folder of its own: test processes run in parallel and would otherwise
// empty each other's player caches. Qt's test folders live under the home folder.
struct FlashHelpTest : HelpFixture {
    void SetUp() override
    {
        // A failed assertion in SetUp stops the test before HOME is changed, so TearDown then
        // restores the same value.
        ASSERT_TRUE(cacheHome.isValid());
        savedHome = qgetenv("HOME");
        // The fixture's constructor has already run by now; only paths looked up after this line,
        // such as the player cache folder, move into the temporary folder.
        qputenv("HOME", QFile::encodeName(cacheHome.path()));
    }
    // Restores HOME before the temporary folder is removed, when the fixture is destroyed after
    // TearDown.
    void TearDown() override { qputenv("HOME", savedHome); }
    QTemporaryDir cacheHome;
    QByteArray savedHome;
};

TEST_F(FlashHelpTest, DownloadPageLinkOpensTheConfiguredPageInTheBrowser)
{
    qk::ui::FrmHelpFlash window(context);
    window.show();
    QTest::mouseClick(window.findChild<QLabel*>(u"lblFlashPlayer"_s), Qt::LeftButton);
    // The page goes through the desktop service and not by launching a program, and the help
    // window stays open afterwards.
    EXPECT_EQ(doubles.desktop.urls(), QStringList{QString::fromUtf16(pageAddress)});
    EXPECT_TRUE(doubles.process.starts().isEmpty());
    EXPECT_TRUE(window.isVisible());
}

// A download address from the deployment may be longer than the window is wide; it is drawn
// smaller rather than cut at the window's edge.
TEST_F(FlashHelpTest, DownloadAddressFitsTheWindowWhateverItsLength)
{
    // Three lengths: the configured page, a longer one, and one padded with 300 characters that
    // cannot fit even at 8 points.
    const QString addresses[] = {
        QString::fromUtf16(pageAddress),
        u"https://downloads.player-maker.example.invalid/products/players/flashplayer/?loc=tw"_s,
        u"https://downloads.player-maker.example.invalid/"_s + QString(300, u'x') + u"/setup.exe"_s,
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        deployment.playerDownloadPage = address;
        qk::ui::FrmHelpFlash window(context);
        const auto* link = window.findChild<QLabel*>(u"lblFlashPlayer"_s);
        // The right edge must keep the same 8-pixel margin as the other labels, whatever the
        // address's length.
        EXPECT_LE(link->geometry().right(), window.width() - 8);
        EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text()));
        EXPECT_GE(link->font().pointSizeF(), 8.0);
        // The shown text differs from the address only when it has been shortened, which happens
        // only at the smallest size.
        if (link->text() != address) {
            // Too long even at the smallest size: the middle goes, the whole stays at hand.
            EXPECT_DOUBLE_EQ(link->font().pointSizeF(), 8.0);
            EXPECT_TRUE(link->text().contains(u'…'));
            EXPECT_TRUE(link->text().startsWith(u"https://"_s));
            // The last three characters survive, so the shortened text keeps both the address's
            // scheme and its file ending.
            EXPECT_TRUE(link->text().endsWith(address.right(3)));
            EXPECT_EQ(link->toolTip(), address);
            EXPECT_EQ(link->accessibleName(), address);
        }
    }
    // The address clicked is the deployment's, whatever is shown.
    qk::ui::FrmHelpFlash window(context);
    window.show();
    QTest::mouseClick(window.findChild<QLabel*>(u"lblFlashPlayer"_s), Qt::LeftButton);
    EXPECT_EQ(doubles.desktop.urls(), QStringList{addresses[2]});
}

TEST_F(FlashHelpTest, LabelBesideTheCacheLinkDoesNothing)
{
    // The cache folder is created first, so the check below can show that clicking the
    // neighbouring label removed nothing.
    QDir().mkpath(qk::ui::playerCacheFolder());
    qk::ui::FrmHelpFlash window(context);
    window.show();
    QTest::mouseClick(window.findChild<QLabel*>(u"Label10"_s), Qt::LeftButton);
    EXPECT_TRUE(QDir(qk::ui::playerCacheFolder()).exists());
    EXPECT_TRUE(doubles.desktop.urls().isEmpty());
    EXPECT_TRUE(doubles.process.starts().isEmpty());
    EXPECT_TRUE(window.isVisible());
}

#if !defined(Q_OS_WIN)
// Each pass refills the cache and clicks again, so emptying must work on every click and not only
// on the first.
TEST_F(FlashHelpTest, CacheLinkEmptiesThePlayersCachesEveryTime)
{
    qk::ui::FrmHelpFlash window(context);
    window.show();
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        const QString cached = qk::ui::playerCacheFolder() + u"/mpv/segment.ts"_s;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(cached).absolutePath()));
        QFile file(cached);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("cached video");
        file.close();

        // The message box is scripted before the click and verified after it, because the click
        // handler shows the box.
        doubles.boxes.expect(u"已清除影片的暫存檔案，請重新播放影片。"_s, qk::platform::BoxIcon::Information);
        QTest::mouseClick(window.findChild<QLabel*>(u"lblDelCache"_s), Qt::LeftButton);
        doubles.boxes.verify();

        EXPECT_FALSE(QDir(qk::ui::playerCacheFolder()).exists());
        // Only the player's subfolder is removed; the application's own cache location must still
        // exist.
        EXPECT_TRUE(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).exists());
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(doubles.process.starts().isEmpty());
}
#endif

#if defined(Q_OS_WIN)
// On Windows the link hands the clearing to a system command instead of deleting folders itself.
TEST_F(FlashHelpTest, CacheLinkStartsTheInternetOptionsCommandOnEveryClickWithoutWaiting)
{
    qk::ui::FrmHelpFlash window(context);
    window.show();
    for (int click = 0; click < 2; ++click) {
        // The box is expected on each click; both clicks return without the first command having
        // finished.
        doubles.boxes.expect(u"正在清除瀏覽器的暫存檔案，完成後請重新播放影片。"_s, qk::platform::BoxIcon::Information);
        QTest::mouseClick(window.findChild<QLabel*>(u"lblDelCache"_s), Qt::LeftButton);
    }

    // Two starts for two clicks, so a command is not skipped while an earlier one may still be
    // running.
    ASSERT_EQ(doubles.process.starts().size(), 2);
    for (const auto& start : doubles.process.starts()) {
        EXPECT_EQ(start.program, u"cmd"_s);
        EXPECT_EQ(start.arguments,
                  (QStringList{u"/c"_s, u"rundll32.exe"_s, u"InetCpl.cpl,ClearMyTracksByProcess"_s, u"8"_s}));
    }
    EXPECT_TRUE(window.isVisible());
}
#endif

} // namespace
