// Writes the screenshots of docs/ at the screen the program meets on a student's laptop. Not a
// test: run it under scripts/xvfb-run-test with QK_XVFB_SCREEN=1366x768x24 (see docs/README part of
// the main README). Usage: qk_look_screenshots OUTPUT_FOLDER
#include "support/TestServices.h"

#include "app/AppContext.h"
#include "app/Editions.h"
#include "platform/MessageBoxes.h"
#include "platform/ui/QtMessageBoxes.h"
#include "ui/Fonts.h"
#include "ui/Forms.h"
#include "ui/help/FrmHelpFlash.h"
#include "ui/help/FrmHelpWMP.h"
#include "ui/help/SaveLocation.h"
#include "ui/main/BrowseHooks.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmErrTooMany.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LessonGrid.h"
#include "ui/main/LoginPanel.h"
#include "ui/main/SessionEnd.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace qk;

// Edition values for the screenshots: placeholder hosts under .invalid, an snLength of 7, the
// filter box shown, and a status line with opening hours added.
Edition sampleEdition()
{
    Edition edition;
    edition.serverHost = QStringLiteral("school.invalid:8080");
    edition.snLength = 7;
    edition.showFilter = true;
    edition.title = QStringLiteral("QuenlorKelvane");
    edition.statusLine = QStringLiteral("明德補習班線上補課 客服專線 TEL: 02-2345-6789 (週一至週五 9:00-21:00)");
    edition.contactLine = QStringLiteral("明德補習班 客服專線 TEL: 02-2345-6789");
    edition.mediaHost = QStringLiteral("media.invalid");
    return edition;
}

// A root capture, with the window manager's frames and captions as the student sees them.
QImage capture()
{
    // The pause lets the window manager and the widgets finish drawing before window 0, the whole
    // screen, is grabbed.
    QTest::qWait(700);
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

void exposed(QWidget* window)
{
    // A window that is never exposed is reported but does not stop the run; its capture is still
    // taken and saved.
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "%s was not exposed\n", qPrintable(window->objectName()));
}

// Prints "wrote" or "FAILED" for each file and returns the result, which callers fold into the
// running ok flag.
bool save(const QImage& image, const QString& folder, const char* name)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    const bool saved = image.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    ui::installFontSubstitutions();

    test::TestServices doubles;
    AppState state;
    state.custCode = QStringLiteral("L059");
    Deployment deployment;
    deployment.playerDownloadPage = QStringLiteral("https://get.player-maker.example/flashplayer/?loc=tw");
    AppContext context{state, deployment, doubles.services};
    ui::Forms forms;
    ui::FrmMain main(context, forms);
    main.Form_Load(sampleEdition());
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.showMaximized();
    exposed(&main);

    // The class panel on page 3: a class with a long lesson title among its lessons.
    ui::LessonGrid grid(main);
    // The session's buttons as the program wires them: inactive while the login panel shows.
    const ui::BrowseHooks hooks;
    ui::SessionEnd sessionEnd(main, grid, hooks);
    QStringList lessons;
    const QString statuses[] = {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("3"),
                                QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("5")};
    // Fourteen weeks of lessons whose titles alternate by odd and even week; week 12 gets a title
    // too long for its row.
    for (int week = 1; week <= 14; ++week) {
        QString title = QStringLiteral("第%1週 國三數學 %2")
                            .arg(week)
                            .arg(week % 2 ? QStringLiteral("二次函數") : QStringLiteral("相似形"));
        if (week == 12)
            title = QStringLiteral("第12週 國三數學總複習：二次函數、相似形與圓的綜合應用（下）加強班精選題型解析");
        // Each lesson line is the title, C301, M with the week, and a status picked by week modulo
        // 6, so week 1 takes "4", week 6 takes "2", and all six statuses appear.
        lessons.append(QStringLiteral("%1,C301,M%2,%3").arg(title).arg(week).arg(statuses[week % 6]));
    }
    main.picLogin().hide();
    main.picClass().show();
    main.picClass().cmbClass()->addItem(QStringLiteral("國三數學 A 班 (週六上午)"));
    main.picClass().cmbClass()->addItem(QStringLiteral("國三理化 B 班 (週日下午)"));
    main.picClass().lblPoint()->setText(QStringLiteral("剩餘 12 點"));
    grid.setLessons(lessons);
    // Runs the filter box's click handler once, as a student's click would, before a page is
    // chosen.
    grid.chkShowOK_Click();
    // currentPage is set by hand, besides showing page 3, so the window's record of the page
    // agrees with the grid on screen.
    main.fields().currentPage = 3;
    grid.ShowLessonPage(3);
    bool ok = save(capture(), folder, "class-panel-page-3.png");

    // Each box is built as the program builds it, but shown non-modal so that show returns and the
    // capture can run. The unique_ptr destroys the box when the lambda returns, so the next box
    // appears alone.
    const auto question = [&](const QString& text, const char* name) {
        const std::unique_ptr<QMessageBox> box =
            platform::QtMessageBoxes::build(text, platform::BoxIcon::Question, platform::BoxButtons::OkCancel, &main);
        box->setWindowModality(Qt::NonModal);
        box->show();
        exposed(box.get());
        ok = save(capture(), folder, name) && ok;
    };
    question(QStringLiteral("補這堂課將扣 1 點，確定要補課?"), "cost-question.png");
    question(QStringLiteral("確定要登出?"), "logout-question.png");

    main.picClass().hide();
    main.picDisk().lblDiskGroup()->setText(QStringLiteral("國三數學 A 班 (週六上午)"));
    main.picDisk().lblDiskWeek()->setText(QStringLiteral("第3週 國三數學 二次函數"));
    main.picDisk().show();
    ok = save(capture(), folder, "disk-panel.png") && ok;

    {
        // Each help window lives in its own block, so it is destroyed and off the screen before
        // the next capture.
        ui::FrmHelpWMP help(&main, state.edition.contactLine);
        help.show();
        exposed(&help);
        ok = save(capture(), folder, "help-media-player.png") && ok;
    }
    {
        ui::FrmHelpFlash help(context, &main);
        help.show();
        exposed(&help);
        ok = save(capture(), folder, "help-flash-player.png") && ok;
    }

    // The save dialog of a support download: captured while it waits for the student, then cancelled.
    QTimer::singleShot(1500, &app, [&] {
        ok = save(capture(), folder, "save-dialog.png") && ok;
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    ui::DialogSaveLocation().choose(&main, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) +
                                               QStringLiteral("/TeamViewerQS.exe"));

    // The login panel comes last, after the other panels are hidden.
    main.picDisk().hide();
    main.picLogin().show();
    ok = save(capture(), folder, "login-panel.png") && ok;
    {
        ui::FrmErrTooMany lockOut(&main);
        lockOut.lblSecond()->setText(QStringLiteral("20"));
        // The timer is stopped so the count stays at 20 while the capture waits.
        lockOut.Timer1()->stop();
        lockOut.show();
        exposed(&lockOut);
        ok = save(capture(), folder, "lock-out.png") && ok;
    }
    // Status 1 when any picture failed to save, 0 when all were written.
    return ok ? 0 : 1;
}
