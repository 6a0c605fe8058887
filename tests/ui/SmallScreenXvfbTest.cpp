// On a 1366 x 768 screen under a real window manager, at 100 % and again at 200 % (QT_SCALE_FACTOR):
// the un-maximised main window stays within reach, every dialog lies inside the free area, the
// main window's fixed texts are whole, and the lock-out window's title bar offers no way to close,
// minimise or maximise it.
#include "MainWindowFixture.h"

#include "platform/ui/QtMessageBoxes.h"
#include "ui/help/DownloadProgressDialog.h"
#include "ui/help/FrmDiagnosis.h"
#include "ui/help/FrmFeedBack.h"
#include "ui/help/FrmHelp.h"
#include "ui/help/FrmHelpFlash.h"
#include "ui/help/FrmHelpWMP.h"
#include "ui/help/SaveLocation.h"
#include "ui/main/FrmErrTooMany.h"
#include "ui/main/LessonPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <tuple>

namespace qk::test {
namespace {

QString allowedActions(WId window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    xprop.waitForFinished(5000);
    return QString::fromLatin1(xprop.readAllStandardOutput());
}

// Client windows from bottom to top, as the window manager stacks them.
QList<quint64> stackingOrder()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(5000);
    QList<quint64> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch& match : hex.globalMatch(QString::fromLatin1(xprop.readAllStandardOutput())))
        ids.append(match.captured(0).toULongLong(nullptr, 16));
    return ids;
}

using SmallScreenTest = MainWindowFixture;

TEST_F(SmallScreenTest, RestoredWindowFitsTheFreeArea)
{
    const QRect freeArea = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(freeArea.width(), 1380) << "needs a screen narrower than the design";

    ui::FrmMain& main = makeWindow();
    main.Form_Load(sampleEdition());
    main.setGeometry(freeArea);
    main.showMaximized();
    // The window manager answers asynchronously; these waits are on it, not on a clock of ours.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.frameGeometry().size() == freeArea.size(); }, 5000));

    main.showNormal();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return main.windowState() == Qt::WindowNoState && freeArea.contains(main.frameGeometry()); }, 5000))
        << main.frameGeometry().x() << "," << main.frameGeometry().y() << " " << main.frameGeometry().width() << " x "
        << main.frameGeometry().height();
    // As large as the free area allows: a frame's width short at most.
    EXPECT_GE(main.frameGeometry().width(), freeArea.width() - 2);
    EXPECT_LE(main.height(), 753);
}

// The window manager frames a window some time after it shows; the frame is in once the outer
// geometry differs from the client's, or the window stays unframed.
QRect settledFrame(QWidget* window)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    // Unframed is an answer too (a window without decorations): no failure here.
    std::ignore = QTest::qWaitFor([&] { return window->frameGeometry() != window->geometry(); }, 2000);
    // A window that draws its own title bar has no frame of the window manager's to report.
    return window->frameGeometry().isEmpty() ? window->geometry() : window->frameGeometry();
}

std::string describe(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

QRect onScreen(const QWidget* widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// A label's text fits inside the label and the label inside what shows it.
void expectWhole(const QLabel* label, const QRect& shownIn)
{
    SCOPED_TRACE(label->objectName().toStdString() + " " + label->text().toStdString());
    const QFontMetrics metrics(label->font());
    for (const QString& line : label->text().split(u'\n'))
        EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width());
    EXPECT_TRUE(shownIn.contains(onScreen(label))) << describe(onScreen(label)) << " in " << describe(shownIn);
}

class ScaledWindows : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        state.edition = sampleEdition();
        deployment.playerDownloadPage = QStringLiteral("https://player.example.invalid/flashplayer/?loc=tw");
    }
    QRect freeArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(ScaledWindows, EveryDialogLiesInsideTheFreeArea)
{
    const QString contact = sampleEdition().contactLine;
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<QWidget>()>>> windows = {
        {"常見問題", [&] { return std::make_unique<ui::FrmHelp>(context); }},
        {"無法播放 (Media Player)", [&] { return std::make_unique<ui::FrmHelpWMP>(nullptr, contact); }},
        {"無法播放 (Flash)", [&] { return std::make_unique<ui::FrmHelpFlash>(context); }},
        {"survey",
         [&] { return std::make_unique<ui::FrmFeedBack>(context, QStringLiteral("media.invalid"), QString(), [] {}); }},
        {"diagnosis", [&] { return std::make_unique<ui::FrmDiagnosis>(context, nullptr); }},
        {"download", [&] { return std::make_unique<ui::DownloadProgressDialog>(QStringLiteral("setup.exe")); }},
        {"lock-out", [&] { return std::make_unique<ui::FrmErrTooMany>(); }},
        {"refusal box",
         [&] {
             return platform::QtMessageBoxes::build(u"點數不足, 無法補課, 請洽" + contact,
                                                    platform::BoxIcon::Information, platform::BoxButtons::Ok);
         }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QWidget> window = make();
        window->show();
        const QRect frame = settledFrame(window.get());
        EXPECT_TRUE(freeArea().contains(frame)) << describe(frame) << " in " << describe(freeArea());
        window->close();
    }
}

// 另存新檔, as the support links open it for a Windows program: the file name, both buttons and the
// note under them on the screen.
TEST_F(ScaledWindows, TheSaveDialogLiesInsideTheFreeAreaWithItsNameButtonsAndNote)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    bool checked = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        poll.stop();
        const QRect frame = settledFrame(dialog);
        EXPECT_TRUE(freeArea().contains(frame)) << describe(frame) << " in " << describe(freeArea());
        const QRect client = onScreen(dialog);
        QList<QWidget*> parts{dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                              dialog->findChild<QWidget*>(QStringLiteral("windowsProgramNote"))};
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            for (QAbstractButton* button : buttons->buttons())
                parts.append(button);
        ASSERT_EQ(parts.size(), 4);
        for (const QWidget* part : parts) {
            ASSERT_NE(part, nullptr);
            SCOPED_TRACE(part->objectName().toStdString());
            EXPECT_TRUE(part->isVisible());
            EXPECT_TRUE(client.contains(onScreen(part))) << describe(onScreen(part)) << " in " << describe(client);
        }
        checked = true;
        dialog->reject();
    });
    poll.start();
    ui::DialogSaveLocation save;
    EXPECT_FALSE(save.choose(nullptr, folder.filePath(QStringLiteral("QuenlorKelvane-remote.exe"))).has_value());
    EXPECT_TRUE(checked);
}

// The maximised window's fixed texts: the status strip's support line, the page label with 2,000
// pages, and the two corner buttons, whole inside the client area.
TEST_F(ScaledWindows, TheStatusLineThePageLabelAndTheCornerButtonsAreWhole)
{
    ui::FrmMain& main = makeWindow();
    main.CreateLessonRows();
    ASSERT_TRUE(main.Form_Load(sampleEdition()));
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // At 200 % the frame's device pixels may round to one logical pixel more than the free area.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QSize size = main.frameGeometry().size();
            return qAbs(size.width() - freeArea().width()) <= 1 && qAbs(size.height() - freeArea().height()) <= 1;
        },
        5000))
        << describe(main.frameGeometry());
    const QRect client = onScreen(main.clientArea());
    ui::ClassPanel& classes = main.picClass();
    classes.setPageCaption(ui::lessons::pageCaption(21, 2000));
    classes.lblPages()->show();
    classes.show();

    const ui::StatusStrip& status = main.picStatus();
    expectWhole(status.lblStatusName(), onScreen(status.picStatus1()).intersected(client));
    expectWhole(status.lblVersion(), onScreen(status.Picture2()).intersected(client));
    expectWhole(classes.lblPages(), client);
    EXPECT_LE(onScreen(classes.lblPages()).right(), onScreen(classes.chkShowOK()).left())
        << "the page label runs under the filter box";
    for (const QWidget* button :
         {static_cast<const QWidget*>(main.lblLogOut()), static_cast<const QWidget*>(main.lblPrevious())})
        EXPECT_TRUE(client.contains(onScreen(button)))
            << button->objectName().toStdString() << " " << describe(onScreen(button)) << " in " << describe(client);
}

TEST(LockOutWindowXvfb, TitleBarOffersNoCloseMinimiseOrMaximise)
{
    ui::FrmErrTooMany window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QString actions;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            actions = allowedActions(window.winId());
            return actions.contains(QStringLiteral("_NET_WM_ACTION_MOVE"));
        },
        5000))
        << actions.toStdString();
    for (const char* action : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                               "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(actions.contains(QLatin1String(action))) << action << " in " << actions.toStdString();
    EXPECT_TRUE(window.isVisible());
    // Its own empty title bar above the design's client area.
    const auto* bar = window.findChild<QWidget*>(QStringLiteral("titleBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("clientArea"))->geometry(), QRect(0, bar->height(), 378, 40));
}

// Opened without a parent as the login opens it, it stays above the maximised main window when
// that window is raised again.
TEST(LockOutWindowXvfb, StaysAboveTheRaisedMainWindow)
{
    QWidget mainWindow;
    mainWindow.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    ui::FrmErrTooMany lockOut;
    lockOut.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lockOut));
    mainWindow.raise();
    // An ordinary window raised after it tells when the window manager has restacked.
    QWidget ordinary;
    ordinary.resize(200, 100);
    ordinary.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ordinary));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stackingOrder().contains(ordinary.winId()); }, 5000));
    const QList<quint64> order = stackingOrder();
    EXPECT_GT(order.indexOf(lockOut.winId()), order.indexOf(mainWindow.winId()));
}

} // namespace
} // namespace qk::test
