/*
 * Checks that UnloadAllAndEnd closes every top-level window, shown or hidden, and ends the running
 * event loop with status 0. Two recording windows append their names to one shared list as their
 * close events arrive, and the test reads that list after exec returns.
 */
#include "ui/UnloadAllAndEnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class RecordingWindow final : public QWidget {
public:
    RecordingWindow(QStringList& log, QString name)
        : m_log(log)
        , m_name(std::move(name))
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_log.append(m_name);
        event->accept();
    }

private:
    QStringList& m_log;
    QString m_name;
};

} // namespace

TEST(UnloadAllAndEnd, ClosesShownAndHiddenWindowsThenLeavesTheEventLoop)
{
    QStringList closed;
    RecordingWindow shown(closed, QStringLiteral("shown"));
    RecordingWindow hidden(closed, QStringLiteral("hidden"));
    shown.show();

    int exitCode = -1;
    // Queued with a zero delay, so the call runs only after exec has started the loop; made before
    // exec, it would find no running loop to leave.
    QTimer::singleShot(0, [] { qk::ui::UnloadAllAndEnd(); });
    // Guard: if the loop is not ended by the call, it ends here with another code and the test fails.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    exitCode = QCoreApplication::exec();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(closed.contains(QStringLiteral("shown")));
    EXPECT_TRUE(closed.contains(QStringLiteral("hidden")));
    EXPECT_FALSE(shown.isVisible());
}
