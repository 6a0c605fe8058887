// The first video of a run, in a process that has not loaded the players yet: the player window
// shows its loading note before the players module has loaded and before the engine exists.
#include "RealPlayersFixture.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerStarts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLibrary>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace qk;
using namespace qk::test;

namespace {

// What the screen showed when the loading note was first painted in a window on screen.
class FirstNote final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(watched);
        if (!seen && event->type() == QEvent::Paint && label != nullptr &&
            label->objectName() == QStringLiteral("waitNote") && label->window()->windowHandle() != nullptr &&
            label->window()->windowHandle()->isExposed()) {
            seen = true;
            afterMs = sinceClick.elapsed();
            text = label->text();
            auto* window = qobject_cast<ui::PlayerWindow*>(label->window());
            engineExisted = window == nullptr || window->playback() != nullptr;
        }
        return false;
    }

    QElapsedTimer sinceClick;
    bool seen = false;
    qint64 afterMs = -1;
    QString text;
    bool engineExisted = true;
};

class FirstStartXvfbTest : public RealPlayersFixture {};

// Each player in a process of its own (the test program runs once per player): the module loads at
// the first one only.
TEST_F(FirstStartXvfbTest, TheWindowShowsItsLoadingNoteBeforeThePlayersLoad)
{
    const bool mediaPlayer = qEnvironmentVariable("QK_FIRST_PLAYER") != QStringLiteral("flash");
    SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
    signIn(QStringLiteral("L059"));
    QLibrary module(qEnvironmentVariable("QK_TEST_BINARY_DIR") + QStringLiteral("/qk_players"));
    ASSERT_FALSE(module.isLoaded()) << "this process has loaded the players already";

    FirstNote note;
    qApp->installEventFilter(&note);
    note.sinceClick.start();
    // Nothing listens there: the start fails later, which this test does not look at.
    const QString address = QStringLiteral("http://127.0.0.1:9/LocalUser/L059/V1/10101.mp4");
    // Clicked as a student clicks: inside the program's event loop.
    QEventLoop program;
    QTimer::singleShot(0, &program, [&] {
        if (mediaPlayer)
            ui::StartMediaPlayerPlayback(forms, address);
        else
            ui::StartFlashPlayback(forms, address);
        program.quit();
    });
    program.exec();
    qApp->removeEventFilter(&note);

    ASSERT_TRUE(note.seen) << "no loading note was painted during the start";
    EXPECT_FALSE(note.engineExisted) << "the note came only once the player existed";
    EXPECT_TRUE(note.text.contains(QStringLiteral(u"影片載入中…"))) << note.text.toStdString();
    EXPECT_TRUE(module.isLoaded());
    std::printf("%s: loading note painted %lld ms after the click\n", mediaPlayer ? "Media Player" : "second player",
                static_cast<long long>(note.afterMs));
}

} // namespace
