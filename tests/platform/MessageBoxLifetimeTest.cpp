// A message box outlives the window it is shown over: that window may be deleted while the box
// waits for the student (a player closed after its connection dropped).
#include "platform/ui/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace qk::test {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

TEST(MessageBoxLifetime, AWindowDeletedWhileItsBoxWaitsLeavesTheBoxToBeAnswered)
{
    auto* window = new QWidget;
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window);

    QPointer<QMessageBox> waiting;
    bool keptInFront = false;
    QTimer::singleShot(0, [&] {
        waiting = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        keptInFront =
            waiting && waiting->windowHandle() && waiting->windowHandle()->transientParent() == window->windowHandle();
        delete window;
        // The student reads the box and answers it afterwards.
        QTimer::singleShot(0, [&] {
            ASSERT_FALSE(waiting.isNull());
            waiting->defaultButton()->click();
        });
    });
    const BoxAnswer answer =
        platform::QtMessageBoxes().show(QStringLiteral(u"影片連線中斷"), BoxIcon::Error, BoxButtons::OkCancel);
    EXPECT_TRUE(keptInFront);
    EXPECT_EQ(answer, BoxAnswer::Ok);
}

} // namespace
} // namespace qk::test
