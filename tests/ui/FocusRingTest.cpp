// The focus seen on every control the keyboard reaches: grabbed with and without the focus, the
// pixels that change form a band at least 2 px wide on each side, at 3:1 or more against what was
// there before.
#include "MainWindowFixture.h"

#include "support/Contrast.h"
#include "ui/help/FrmHelp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace qk::test {
namespace {

// How many pixels in a row, walking from `from` by `step`, differ at 3:1 between the two grabs;
// the walk starts at the grab's edge and the band may begin a few pixels in.
int bandWidth(const QImage& before, const QImage& after, QPoint from, QPoint step)
{
    int widest = 0;
    int run = 0;
    for (QPoint p = from; QRect(QPoint(0, 0), before.size()).contains(p) && (p - from).manhattanLength() < 16;
         p += step) {
        if (contrastRatio(before.pixelColor(p), after.pixelColor(p)) >= kNonTextContrast)
            widest = std::max(widest, ++run);
        else
            run = 0;
    }
    return widest;
}

// The control's surroundings grabbed from its parent, with the focus elsewhere and then on it.
void expectRing(QWidget* control, QWidget* elsewhere, const char* what)
{
    ASSERT_NE(control, nullptr) << what;
    ASSERT_TRUE(control->isVisible()) << what;
    QWidget* parent = control->parentWidget();
    QApplication::setActiveWindow(control->window());
    elsewhere->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(control->hasFocus()) << what;
    const QRect around = control->geometry().adjusted(-8, -8, 8, 8).intersected(parent->rect());
    const QImage before = parent->grab(around).toImage();
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus()) << what;
    const QImage after = parent->grab(around).toImage();
    const int midX = control->geometry().center().x() - around.left();
    const int midY = control->geometry().center().y() - around.top();
    const int right = around.width() - 1;
    const int bottom = around.height() - 1;
    EXPECT_GE(bandWidth(before, after, {0, midY}, {1, 0}), 2) << what << ": left side";
    EXPECT_GE(bandWidth(before, after, {right, midY}, {-1, 0}), 2) << what << ": right side";
    EXPECT_GE(bandWidth(before, after, {midX, 0}, {0, 1}), 2) << what << ": top side";
    EXPECT_GE(bandWidth(before, after, {midX, bottom}, {0, -1}), 2) << what << ": bottom side";

    // And gone with the focus.
    elsewhere->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(parent->grab(around).toImage(), before) << what;
}

using FocusRingTest = MainWindowFixture;

TEST_F(FocusRingTest, EveryStyleControlOfTheMainWindowShowsARing)
{
    ui::FrmMain& main = makeWindow();
    main.show();
    QApplication::setActiveWindow(&main);
    ui::LoginPanel& login = main.picLogin();
    expectRing(login.findChild<QLineEdit*>(QStringLiteral("txtSN")), &main, "學號");
    expectRing(login.findChild<QLineEdit*>(QStringLiteral("txtPass")), &main, "密碼");

    login.hide();
    main.picClass().show();
    main.picClass().cmbClass()->addItem(QStringLiteral("國三數學 A 班"));
    expectRing(main.picClass().cmbClass(), &main, "class list");
    expectRing(main.picClass().chkShowOK(), &main, "只顯示可補的課程");

    main.picClass().hide();
    main.picDisk().show();
    expectRing(main.picDisk().optWMP(), &main, "Media Player");
    expectRing(main.picDisk().optFlash(), &main, "Flash");
}

TEST_F(FocusRingTest, TheHelpWindowsLinksShowARing)
{
    ui::FrmHelp help(context);
    help.show();
    QApplication::setActiveWindow(&help);
    for (const char* name : {"lblWMP", "lblFlash", "lblDiagnose"})
        expectRing(help.findChild<QWidget*>(QString::fromLatin1(name)), &help, name);
}

} // namespace
} // namespace qk::test
