// No dead ends on the keyboard road against the demo server: paging and going back keep the
// student's place, a student without classes and a class without points are told so, and the
// session buttons are offered only when there is a session.
#include "RoadFixture.h"

#include "ui/main/ClassBrowser.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace qk::test {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// Drives the main window by keyboard against the demo server. It checks that page keys and going
// back leave the focus on a lesson row, that a student with no classes or a class with no points
// gets a note whose lines fit unbroken, and that logout and back stay disabled until a login.
// press sends a key to whichever widget holds the focus, so each step depends on where the one
// before left it. Each test logs in itself, because the last one has to see the window before any
// login.
class DeadEndsRoad : public RoadFixture {
protected:
    QWidget* focused() const { return QApplication::focusWidget(); }
    std::string focusName() const { return focused() ? focused()->objectName().toStdString() : "nothing"; }
    // An ASSERT inside press only leaves the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test when nothing has the focus.
    void press(Qt::Key key)
    {
        QWidget* target = focused();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        QTest::keyClick(target, key);
    }
    // The first row of the page drawn that offers a lesson.
    QWidget* firstLessonOfPage() const
    {
        // Rows are scanned in order, and rows showing another end picture are passed over; a page
        // with no lesson to open gives nullptr.
        for (int row = 0; row < main().picClass().rowCount(); ++row)
            if (main().picClass().lblGoSee(row)->isVisible())
                return main().picClass().lblGoSee(row);
        return nullptr;
    }
    static void expectOneLineEachWhole(const QLabel* note)
    {
        // Every line of the note must fit the label's content width in the label's own font, and
        // word wrap must be off, so no line is broken or cut off.
        const QFontMetrics metrics(note->font());
        for (const QString& line : note->text().split(u'\n'))
            EXPECT_LE(metrics.horizontalAdvance(line), note->contentsRect().width()) << line.toStdString();
        EXPECT_FALSE(note->wordWrap());
    }
};

TEST_F(DeadEndsRoad, PagingKeysTakeTheFocusToTheNewPagesFirstLesson)
{
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("123456"), QStringLiteral("1234")));
    ui::ClassPanel& classes = main().picClass();
    // Right after the login the focus is on the class combo, which is where the paging keys below
    // start from.
    ASSERT_EQ(focused(), classes.cmbClass());
    // PageDown twice and then PageUp; after each key the caption must change and the focus must
    // land on the first lesson of the new page.
    for (const auto& [key, caption] :
         {std::pair{Qt::Key_PageDown, u"第2頁，共3頁"}, std::pair{Qt::Key_PageDown, u"第3頁，共3頁"},
          std::pair{Qt::Key_PageUp, u"第2頁，共3頁"}}) {
        ASSERT_NO_FATAL_FAILURE(press(key));
        ASSERT_EQ(classes.lblPages()->text(), QString::fromUtf16(caption));
        ASSERT_NE(firstLessonOfPage(), nullptr);
        EXPECT_EQ(focused(), firstLessonOfPage())
            << QString::fromUtf16(caption).toStdString() << ": at " << focusName();
    }
}

TEST_F(DeadEndsRoad, BackReturnsToThePageOfTheLessonWatchedWithTheFocusOnItsRow)
{
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("123456"), QStringLiteral("1234")));
    ui::ClassPanel& classes = main().picClass();
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_PageDown));
    ASSERT_EQ(classes.lblPages()->text(), QStringLiteral(u"第2頁，共3頁"));
    // A lesson below the page's first row, so that neither the first row nor the first page can pass.
    const int row = 1;
    const QString title = classes.lblWeek(row)->text();
    ASSERT_EQ(title, QStringLiteral(u"第7週 最大公因數"));
    // TabFocusReason gives the row the focus as keyboard navigation would, so Return then opens
    // that lesson.
    classes.lblGoSee(row)->setFocus(Qt::TabFocusReason);
    doubles.boxes.expect(QStringLiteral(u"補這堂課將扣 1 點，確定要補課?"), BoxIcon::Question, BoxButtons::OkCancel,
                         BoxAnswer::Ok);
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Return));
    doubles.boxes.verify();
    ASSERT_TRUE(main().picDisk().isVisible());

    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Escape)); // 回上一頁
    ASSERT_TRUE(classes.isVisible());
    // Going back must restore page 2 rather than page 1, with the same lesson in the same row and
    // that row focused.
    EXPECT_EQ(classes.lblPages()->text(), QStringLiteral(u"第2頁，共3頁"));
    EXPECT_EQ(classes.lblWeek(row)->text(), title);
    EXPECT_EQ(focused(), classes.lblGoSee(row)) << "at " << focusName();
    // The paging buttons step on from the page shown.
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_PageDown));
    EXPECT_EQ(classes.lblPages()->text(), QStringLiteral(u"第3頁，共3頁"));
}

TEST_F(DeadEndsRoad, AStudentWithoutClassesIsToldSoWithWhomToCall)
{
    // Student 456789 has no classes at all.
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("456789"), QStringLiteral("0000")));
    const QLabel* note = main().picClass().lblNoClass();
    EXPECT_TRUE(note->isVisible());
    // The note is whatever noClassNote builds from the edition's contact line, so these checks
    // hold for any contact line.
    EXPECT_EQ(note->text(), ui::noClassNote(state.edition.contactLine));
    EXPECT_TRUE(note->text().startsWith(QStringLiteral(u"目前沒有可以補課的班級")));
    EXPECT_TRUE(note->text().contains(state.edition.contactLine));
    expectOneLineEachWhole(note);
    // The no-points note stays hidden, because there is no class whose points could be zero.
    EXPECT_FALSE(main().picClass().lblNoPoints()->isVisible());

    // The next student, with classes, is not told so.
    doubles.boxes.expect(QStringLiteral(u"確定要登出?"), BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
    click(main().lblLogOut());
    doubles.boxes.verify();
    // Student 234567 logs in on the same window, so the note must be hidden again rather than left
    // over from the student before.
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("234567"), QStringLiteral("5678")));
    EXPECT_FALSE(main().picClass().lblNoClass()->isVisible());
}

TEST_F(DeadEndsRoad, AClassWithoutPointsSaysSoBeforeALessonIsTried)
{
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("123456"), QStringLiteral("1234")));
    ui::ClassPanel& classes = main().picClass();
    EXPECT_FALSE(classes.lblNoPoints()->isVisible()) << "the first class has points";
    classes.cmbClass()->setCurrentIndex(1); // 0 points left
    ASSERT_EQ(classes.lblPoint()->text(), QStringLiteral(u"(剩0點)"));
    const QLabel* note = classes.lblNoPoints();
    EXPECT_TRUE(note->isVisible());
    // The note is built from the contact line like the no-class note, and it is shown as soon as
    // the class has no points.
    EXPECT_EQ(note->text(), ui::noPointsNote(state.edition.contactLine));
    expectOneLineEachWhole(note);

    // Tried anyway, the refusal is the one the student always got.
    QWidget* lesson = firstLessonOfPage();
    ASSERT_NE(lesson, nullptr);
    // The click still gets the refusal box, whose text ends with the same contact line.
    doubles.boxes.expect(u"點數不足, 無法補課, 請洽" + state.edition.contactLine, BoxIcon::Information);
    click(lesson);
    doubles.boxes.verify();
    EXPECT_TRUE(classes.isVisible());

    // Switching back to the first class, which has points, hides the note again.
    classes.cmbClass()->setCurrentIndex(0);
    EXPECT_FALSE(note->isVisible());
}

TEST_F(DeadEndsRoad, LogoutAndBackAreInactiveBeforeALoginAndActiveAfter)
{
    // True if either button is enabled, so a false result means both are off.
    const auto offered = [this] { return main().lblLogOut()->isEnabled() || main().lblPrevious()->isEnabled(); };
    // Both buttons are visible before a login, only disabled, so the checks are about the enabled
    // state rather than hiding.
    EXPECT_TRUE(main().lblLogOut()->isVisible());
    EXPECT_TRUE(main().lblPrevious()->isVisible());
    EXPECT_FALSE(offered());
    // Tab goes round the login panel without stopping at them.
    for (int presses = 0; presses < 8; ++presses) {
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab));
        EXPECT_NE(focused(), main().lblLogOut());
        EXPECT_NE(focused(), main().lblPrevious());
    }
    // The focus goes back to the student number field after the Tab presses moved it around.
    main().picLogin().txtSN()->setFocus();
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("123456"), QStringLiteral("1234")));
    EXPECT_TRUE(main().lblLogOut()->isEnabled());
    EXPECT_TRUE(main().lblPrevious()->isEnabled());
    doubles.boxes.expect(QStringLiteral(u"確定要登出?"), BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
    click(main().lblLogOut());
    doubles.boxes.verify();
    EXPECT_FALSE(offered());
}

} // namespace
} // namespace qk::test
