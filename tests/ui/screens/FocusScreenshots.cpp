// Writes the focus-ring pictures of docs/accessibility/: the main window at the laptop screen, the
// keyboard focus on each kind of control. Not a test: run it under scripts/xvfb-run-test with
// QK_XVFB_SCREEN=1366x768x24, QT_QPA_PLATFORM=xcb and the scale to show in QT_SCALE_FACTOR (2 for
// docs/accessibility/200-percent). Usage: qk_focus_screenshots OUTPUT_FOLDER
#include "support/TestServices.h"

#include "app/AppContext.h"
#include "ui/Fonts.h"
#include "ui/Forms.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QtTest/QTest>
#include <cstdio>

namespace {

using namespace qk;

Edition sampleEdition()
{
    Edition edition;
    edition.serverHost = QStringLiteral("school.invalid:8080");
    edition.snLength = 7;
    edition.showFilter = true;
    edition.title = QStringLiteral("QuenlorKelvane");
    edition.statusLine = QStringLiteral("明德補習班線上補課 客服專線 TEL: 02-2345-6789");
    edition.contactLine = QStringLiteral("明德補習班 客服專線 TEL: 02-2345-6789");
    edition.mediaHost = QStringLiteral("media.invalid");
    return edition;
}

// The window's own pixels (a root capture of a later window can come out black without a
// compositor), with the focus on `control`.
bool shoot(QWidget& window, QWidget* control, const QString& folder, const char* name)
{
    control->setFocus(Qt::TabFocusReason);
    QTest::qWait(300);
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    const bool saved = control->hasFocus() && window.grab().save(path);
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
    AppContext context{state, deployment, doubles.services};
    ui::Forms forms;
    ui::FrmMain main(context, forms);
    main.Form_Load(sampleEdition());
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.showMaximized();
    if (!QTest::qWaitForWindowActive(&main))
        std::fprintf(stderr, "the main window did not become active\n");

    bool ok =
        shoot(main, main.picLogin().findChild<QLineEdit*>(QStringLiteral("txtSN")), folder, "focus-student-number.png");
    ok = shoot(main, main.picLogin().findChild<QLineEdit*>(QStringLiteral("txtPass")), folder, "focus-password.png") &&
         ok;

    main.picLogin().hide();
    main.picClass().show();
    main.picClass().cmbClass()->addItem(QStringLiteral("國三數學 A 班 (週六上午)"));
    main.picClass().lblPoint()->setText(QStringLiteral("剩餘 12 點"));
    ok = shoot(main, main.picClass().cmbClass(), folder, "focus-class-list.png") && ok;
    ok = shoot(main, main.picClass().chkShowOK(), folder, "focus-filter-box.png") && ok;

    main.picClass().hide();
    main.picDisk().lblDiskGroup()->setText(QStringLiteral("國三數學 A 班 (週六上午)"));
    main.picDisk().lblDiskWeek()->setText(QStringLiteral("第3週 國三數學 二次函數"));
    main.picDisk().show();
    ok = shoot(main, main.picDisk().optWMP(), folder, "focus-player-choice.png") && ok;
    return ok ? 0 : 1;
}
