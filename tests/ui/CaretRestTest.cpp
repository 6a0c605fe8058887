// The text caret rests a while after the student's last key or click, and blinks again at the next.

#include "ui/widgets/CaretRest.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace qk::test {
namespace {

// Timer events reaching the field's caret, the blink's ticks.
class BlinkCounter final : public QObject {
public:
    explicit BlinkCounter(QLineEdit& field)
        : m_field(field)
    {
        qApp->installEventFilter(this);
    }
    int ticks = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && watched->parent() == &m_field)
            ++ticks;
        return false;
    }

private:
    QLineEdit& m_field;
};

TEST(CaretRest, TheCaretStopsBlinkingAfterTheRestAndBlinksAgainAtTheNextKey)
{
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    ASSERT_GT(flashTime, 0);
    {
        QLineEdit field;
        field.show();
        field.activateWindow();
        field.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
        ui::CaretRest rest(nullptr, 1500);
        BlinkCounter counter(field);

        QTest::qWait(1200);
        EXPECT_GT(counter.ticks, 0) << "the caret did not blink before its rest";
        EXPECT_FALSE(rest.isResting());
        ASSERT_TRUE(QTest::qWaitFor([&] { return rest.isResting(); }, 3000));
        EXPECT_EQ(hints->cursorFlashTime(), 0);
        counter.ticks = 0;
        QTest::qWait(1200);
        EXPECT_EQ(counter.ticks, 0) << "the caret went on blinking";

        QTest::keyClick(&field, Qt::Key_A);
        EXPECT_FALSE(rest.isResting());
        EXPECT_EQ(hints->cursorFlashTime(), flashTime);
        QTest::qWait(1200);
        EXPECT_GT(counter.ticks, 0) << "the caret did not blink again";
    }
    // Gone with its owner: the blink is as it was.
    EXPECT_EQ(hints->cursorFlashTime(), flashTime);
}

} // namespace
} // namespace qk::test
