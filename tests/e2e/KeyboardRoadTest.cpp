// The whole road with the keyboard alone, against the demo server: every key goes to the widget that
// has the focus, as the window system would deliver it, and each step checks where the focus went.

#include "RoadFixture.h"

#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/widgets/PictureButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace qk::test {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

class KeyboardRoad : public RoadFixture {
protected:
    QWidget* focused() const { return QApplication::focusWidget(); }

    std::string focusName() const { return focused() ? focused()->objectName().toStdString() : "nothing"; }

    // A key to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = focused();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        QTest::keyClick(target, key, modifiers);
    }

    void type(const QString& text)
    {
        QWidget* target = focused();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        QTest::keyClicks(target, text);
    }

    // Tab until `widget` has the focus; fails when a whole round of the window does not reach it.
    void tabTo(QWidget* widget)
    {
        for (int presses = 0; presses < 40 && focused() != widget; ++presses)
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab));
        ASSERT_EQ(focused(), widget) << widget->objectName().toStdString() << " is not on the Tab road; at "
                                     << focusName();
    }
};

TEST_F(KeyboardRoad, LoginClassPageLessonPartPlayCloseBackLogout)
{
    ui::ClassPanel& classes = main().picClass();
    ui::DiskPanel& disks = main().picDisk();

    // Login: the window opens on the student number; the fourth password character logs in.
    ASSERT_EQ(focused(), main().picLogin().txtSN());
    type(QStringLiteral("123456"));
    ASSERT_EQ(focused(), main().picLogin().txtPass());
    type(QStringLiteral("1234"));
    ASSERT_TRUE(classes.isVisible());
    ASSERT_EQ(focused(), classes.cmbClass()) << "after the login the focus is on " << focusName();

    // Class: the arrow keys choose another class and back.
    press(Qt::Key_Down);
    EXPECT_EQ(classes.cmbClass()->currentIndex(), 1);
    EXPECT_EQ(classes.lblWeek(0)->text(), QStringLiteral(u"第1週 字母與發音"));
    press(Qt::Key_Up);
    EXPECT_EQ(classes.cmbClass()->currentIndex(), 0);
    EXPECT_EQ(classes.lblWeek(0)->text(), QStringLiteral(u"第1週 整數與數線"));

    // Page: PageDown and PageUp from wherever the focus is.
    press(Qt::Key_PageDown);
    EXPECT_EQ(classes.lblPages()->text(), QStringLiteral(u"第2頁，共3頁"));
    EXPECT_EQ(classes.lblWeek(0)->text(), QStringLiteral(u"第6週 因數與倍數"));
    EXPECT_EQ(classes.cmbClass()->currentIndex(), 0) << "the page key must not change the class";
    press(Qt::Key_PageUp);
    EXPECT_EQ(classes.lblPages()->text(), QStringLiteral(u"第1頁，共3頁"));

    // Open a lesson: paging left the focus on the page's first watch button, Enter opens it, the
    // cost question is answered, and the focus lands on the first disk.
    ASSERT_EQ(focused(), classes.lblGoSee(0)) << "after paging the focus is on " << focusName();
    doubles.boxes.expect(QStringLiteral(u"補這堂課將扣 1 點，確定要補課?"), BoxIcon::Question, BoxButtons::OkCancel,
                         BoxAnswer::Ok);
    press(Qt::Key_Return);
    doubles.boxes.verify();
    ASSERT_TRUE(disks.isVisible());
    ASSERT_EQ(focused(), disks.imgDisk(0)) << "after opening the lesson the focus is on " << focusName();

    // Part: Tab to the second disk, Space plays it.
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab));
    ASSERT_EQ(focused(), disks.imgDisk(1));
    press(Qt::Key_Space);
    ASSERT_TRUE(players.lastMediaPlayer);
    EXPECT_TRUE(lastAddress.contains(QStringLiteral("/10102.mp4?")));
    ui::FrmWMPPlayer* player = forms.wmpPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->isVisible());

    // Play: the player's keys work in its window.
    QApplication::setActiveWindow(player);
    ASSERT_TRUE(player->isAncestorOf(focused()) || focused() == player) << "the player's keys went to " << focusName();
    players.lastMediaPlayer->fakePlayback.calls.clear();
    press(Qt::Key_Space);
    EXPECT_EQ(players.lastMediaPlayer->fakePlayback.calls, QStringList{QStringLiteral("pause")});

    // Close: the window system's close key (Alt+F4) asks the window to close; the main window is
    // active again.
    player->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms.wmpPlayer(), nullptr);
    QApplication::setActiveWindow(&main());
    ASSERT_NE(focused(), nullptr);

    // Back: Escape is 回上一頁; the focus goes on with the page's first lesson.
    press(Qt::Key_Escape);
    ASSERT_TRUE(classes.isVisible());
    EXPECT_FALSE(disks.isVisible());
    EXPECT_EQ(logged(QStringLiteral("/SaveStuLogout.aspx")).size(), 2);
    EXPECT_EQ(focused(), classes.lblGoSee(0)) << "after going back the focus is on " << focusName();

    // Alt+Left is 回上一頁 too: from the class panel it stays there.
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(classes.isVisible());

    // Logout: Tab to 登出, Enter, OK.
    ASSERT_NO_FATAL_FAILURE(tabTo(main().lblLogOut()));
    doubles.boxes.expect(QStringLiteral(u"確定要登出?"), BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
    press(Qt::Key_Return);
    doubles.boxes.verify();
    ASSERT_TRUE(main().picLogin().isVisible());
    EXPECT_TRUE(state.stuSN.isEmpty());
    EXPECT_EQ(focused(), main().picLogin().txtSN()) << "after the logout the focus is on " << focusName();
}

// Every control of the class panel is on the Tab road in reading order, and hidden ones are not.
TEST_F(KeyboardRoad, TabWalksTheClassPanelInReadingOrder)
{
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("123456"), QStringLiteral("1234")));
    ui::ClassPanel& classes = main().picClass();
    ASSERT_EQ(focused(), classes.cmbClass());

    QList<QWidget*> expected;
    for (int row = 0; row < ui::ClassPanel::kRowCount; ++row)
        if (classes.lblGoSee(row)->isVisible())
            expected.append(classes.lblGoSee(row));
    expected << classes.cmdPrevious() << classes.cmdNext() << classes.chkShowOK() << main().lblLogOut()
             << main().lblPrevious() << classes.cmbClass();
    ASSERT_GE(expected.size(), 8) << "page 1 shows at least two lessons to make up";
    for (QWidget* next : expected) {
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab));
        EXPECT_EQ(focused(), next) << "expected " << next->objectName().toStdString() << ", at " << focusName();
    }
}

// Space and Enter on a focused picture button are a click: the lesson opens, and with the Cancel
// answer stays closed.
TEST_F(KeyboardRoad, AnsweringCancelToTheCostKeepsTheFocusOnTheRow)
{
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("123456"), QStringLiteral("1234")));
    ui::ClassPanel& classes = main().picClass();
    ASSERT_NO_FATAL_FAILURE(tabTo(classes.lblGoSee(0)));
    doubles.boxes.expect(QStringLiteral(u"補這堂課將扣 1 點，確定要補課?"), BoxIcon::Question, BoxButtons::OkCancel,
                         BoxAnswer::Cancel);
    press(Qt::Key_Space);
    doubles.boxes.verify();
    EXPECT_TRUE(classes.isVisible());
    EXPECT_FALSE(main().picDisk().isVisible());
    EXPECT_EQ(focused(), classes.lblGoSee(0));
}

} // namespace
} // namespace qk::test
