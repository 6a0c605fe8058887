// The focus seen on every control the keyboard reaches: grabbed with and without the focus, the
// pixels that change form a band at least 2 px wide on each side, at 3:1 or more against what was
// there before.
#include "MainWindowFixture.h"

#include "support/Contrast.h"
#include "ui/help/FrmFeedBack.h"
#include "ui/help/FrmHelp.h"
#include "ui/help/FrmHelpFlash.h"
#include "ui/widgets/ClickLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <iterator>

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

// What the student sees around the control (or around `outline`, the picture a borderless field
// sits in), grabbed from the window with the focus elsewhere and then on the control.
void expectRing(QWidget* control, QWidget* elsewhere, const char* what, QWidget* outline = nullptr)
{
    ASSERT_NE(control, nullptr) << what;
    ASSERT_TRUE(control->isVisible()) << what;
    if (outline == nullptr)
        outline = control;
    QWidget* window = control->window();
    QApplication::setActiveWindow(window);
    elsewhere->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(control->hasFocus()) << what;
    const QRect box(outline->mapTo(window, QPoint(0, 0)), outline->size());
    const QRect around = box.adjusted(-8, -8, 8, 8).intersected(window->rect());
    const QImage before = window->grab(around).toImage();
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus()) << what;
    const QImage after = window->grab(around).toImage();
    // Each side is walked at a quarter, half and three quarters of its length: a caption's dark
    // stroke under the ring may hide it on one line, not on two of three.
    const auto side = [&](auto start, QPoint step) {
        int widths[3];
        for (int i = 0; i < 3; ++i)
            widths[i] = bandWidth(before, after, start((i + 1) / 4.0), step);
        std::sort(std::begin(widths), std::end(widths));
        return widths[1];
    };
    const int right = around.width() - 1;
    const int bottom = around.height() - 1;
    const auto x = [&](double f) { return box.left() - around.left() + int(box.width() * f); };
    const auto y = [&](double f) { return box.top() - around.top() + int(box.height() * f); };
    EXPECT_GE(side([&](double f) { return QPoint(0, y(f)); }, {1, 0}), 2) << what << ": left side";
    EXPECT_GE(side([&](double f) { return QPoint(right, y(f)); }, {-1, 0}), 2) << what << ": right side";
    EXPECT_GE(side([&](double f) { return QPoint(x(f), 0); }, {0, 1}), 2) << what << ": top side";
    EXPECT_GE(side([&](double f) { return QPoint(x(f), bottom); }, {0, -1}), 2) << what << ": bottom side";

    // And gone with the focus.
    elsewhere->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(window->grab(around).toImage(), before) << what;
}

using FocusRingTest = MainWindowFixture;

TEST_F(FocusRingTest, EveryStyleControlOfTheMainWindowShowsARing)
{
    ui::FrmMain& main = makeWindow();
    main.show();
    QApplication::setActiveWindow(&main);
    ui::LoginPanel& login = main.picLogin();
    // The fields have no border of their own: the ring goes round the white frame they sit in.
    expectRing(login.findChild<QLineEdit*>(QStringLiteral("txtSN")), &main, "學號", login.picLoginSN());
    expectRing(login.findChild<QLineEdit*>(QStringLiteral("txtPass")), &main, "密碼", login.PicLoginPass());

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

// A window shrunk to a small screen while a control holds the focus draws the ring where a fresh
// focus would: around the control at its new place and size.
TEST_F(FocusRingTest, TheRingFollowsAControlTheWindowsScaleMoves)
{
    ui::FrmMain& main = makeWindow();
    main.resizeStep(QRect(0, 0, 1920, 1080));
    main.show();
    QApplication::setActiveWindow(&main);
    main.picLogin().hide();
    main.picClass().show();
    QComboBox* list = main.picClass().cmbClass();
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());

    const QRect before = list->geometry();
    main.resizeStep(QRect(0, 0, 800, 480));
    ASSERT_LT(list->width(), before.width() * 9 / 10) << "the fixture must shrink the design";
    const QImage kept = main.grab().toImage();
    main.setFocus(Qt::OtherFocusReason);
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(main.grab().toImage(), kept);
}

TEST_F(FocusRingTest, TheHelpWindowsLinksAndTheSurveysAnswersShowARing)
{
    {
        ui::FrmHelp help(context);
        help.show();
        for (const char* name : {"lblWMP", "lblFlash", "lblDiagnose"})
            expectRing(help.findChild<QWidget*>(QString::fromLatin1(name)), &help, name);
    }
    {
        ui::FrmHelpFlash help(context);
        help.show();
        const QList<ui::ClickLabel*> links = help.findChildren<ui::ClickLabel*>();
        ASSERT_FALSE(links.isEmpty());
        for (ui::ClickLabel* link : links)
            if (link->focusPolicy() != Qt::NoFocus)
                expectRing(link, &help, qPrintable(link->objectName()));
    }
    {
        ui::FrmFeedBack survey(context, QStringLiteral("media.invalid"), QStringLiteral("123456"), [] {});
        survey.show();
        for (const char* name : {"Option1_0", "Option1_3", "Option1_5"})
            expectRing(survey.findChild<QWidget*>(QString::fromLatin1(name)), &survey, name);
    }
}

} // namespace
} // namespace qk::test
