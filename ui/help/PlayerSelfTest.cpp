/*
 * Checks that one playback engine can really play by building it through the factory and playing a
 * short clip carried in the program's resources. It reports exactly one diagnosis line to the
 * caller's callback. The line comes from whichever arrives first: the first frame, the failure
 * signal or the timeout. Player 0 means the Media Player engine, and any other number means the
 * second one, both for creation and for the remedy text.
 */
#include "ui/help/PlayerSelfTest.h"

#include "app/Log.h"
#include "platform/Error.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/api/Player.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace qk::ui {

namespace {

QString engineName(int player)
{
    return player == 0 ? QStringLiteral("Qt Multimedia") : QStringLiteral("libmpv");
}

const QString kPlayerRemedy[2] = {
    QStringLiteral("請重新安裝本程式（播放元件可能不完整），或在播放時改用第二播放器；"
                   "若仍然不行，請按「下載影片解碼包」安裝解碼包。"),
    QStringLiteral("請重新安裝本程式或安裝 mpv 播放元件（libmpv），或在播放時改用 Media Player。"),
};

} // namespace

PlayerSelfTest::PlayerSelfTest(PlayerFactory& players, QWidget* stage)
    : m_players(players)
    , m_stage(stage)
{
}

// Deletes the player of a check still under way when the test itself goes; delete on a null
// pointer does nothing.
PlayerSelfTest::~PlayerSelfTest()
{
    delete m_running.data();
}

QString PlayerSelfTest::playerTitle(int player) const
{
    return player == 0 ? QStringLiteral("Media Player 播放測試") : QStringLiteral("第二播放器播放測試");
}

QString PlayerSelfTest::clipAddress()
{
    // Written once per run: the engines open files and addresses, not the program's resources.
    static QTemporaryDir folder;
    static QString address;
    // After one successful copy, every call returns the cached file address. An empty return means
    // the temporary folder or the copy failed.
    if (!address.isEmpty())
        return address;
    if (!folder.isValid())
        return {};
    const QString path = folder.filePath(QStringLiteral("check-clip.mp4"));
    if (!QFile::copy(QStringLiteral(":/diagnosis/check-clip.mp4"), path))
        return {};
    address = QUrl::fromLocalFile(path).toString();
    return address;
}

void PlayerSelfTest::check(int player, std::function<void(diagnosis::Line)> done)
{
    // chopped(2) drops the trailing 測試, so "Media Player 播放測試" becomes "Media Player 播放（Qt
    // Multimedia）".
    const QString title =
        playerTitle(player).chopped(2) + QStringLiteral("（") + engineName(player) + QStringLiteral("）");
    const auto fail = [&](const QString& detail) {
        done({title, diagnosis::Outcome::Failed, detail, kPlayerRemedy[player == 0 ? 0 : 1]});
    };
    std::unique_ptr<Player> made;
    // Probe and creation failures become a failed line carrying the exception's text, and nothing
    // is played.
    try {
        if (player == 0) {
            m_players.probeMediaPlayer();
            made = m_players.createMediaPlayer(m_stage);
        } else {
            m_players.probeFlash();
            made = m_players.createFlash(m_stage);
        }
    } catch (const Error& error) {
        fail(QStringLiteral("無法啟動：") + error.description());
        return;
    } catch (const std::exception& error) {
        fail(QStringLiteral("無法啟動：") + QString::fromUtf8(error.what()));
        return;
    }
    const QString clip = clipAddress();
    if (clip.isEmpty()) {
        fail(QStringLiteral("無法寫出測試影片（暫存資料夾不能寫入）"));
        return;
    }
    // Without a stage, the player is created but never given a place or shown.
    if (m_stage) {
        made->widget()->setGeometry(m_stage->rect());
        made->widget()->show();
    }
    Player* raw = made.release();
    m_running = raw;
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    // The timer is parented to the player, so it goes with it. Its slot also uses the player as
    // context, so no timeout fires after the player is deleted.
    auto timeout = new QTimer(raw);
    timeout->setSingleShot(true);
    // Answers once, then lets the player go after the signal that answered has returned.
    struct Pending {
        QPointer<Player> player;
        std::function<void(diagnosis::Line)> done;
        bool answered = false;
    };
    auto pending = std::make_shared<Pending>(Pending{raw, std::move(done), false});
    const auto finish = [pending](const diagnosis::Line& line) {
        // Later answers from the other two sources are ignored.
        if (pending->answered)
            return;
        pending->answered = true;
        if (Player* player = pending->player) {
            // Disconnecting stops further signals from this player, and deleteLater defers
            // destruction until the emitting signal has returned.
            player->disconnect();
            player->close();
            player->deleteLater();
        }
        // The callback is called through a local copy so it stays valid for its whole call.
        const std::function<void(diagnosis::Line)> done = pending->done;
        done(line);
    };
    QObject::connect(raw, &Player::firstFrame, raw, [finish, timer, title] {
        finish({title,
                diagnosis::Outcome::Passed,
                QStringLiteral("%1 毫秒內解出第一個畫面（H.264 影像、AAC 聲音）").arg(timer->elapsed()),
                {}});
    });
    QObject::connect(raw, &Player::failed, raw, [finish, title, player](const QStringList& words) {
        finish({title, diagnosis::Outcome::Failed, QStringLiteral("播放失敗：") + words.join(QStringLiteral("；")),
                kPlayerRemedy[player == 0 ? 0 : 1]});
    });
    QObject::connect(timeout, &QTimer::timeout, raw, [finish, title, player] {
        // Integer division gives whole seconds: a limit of 12500 ms would read as 12.
        finish({title, diagnosis::Outcome::Failed, QStringLiteral("%1 秒內沒有出現畫面").arg(pictureWithinMs / 1000),
                kPlayerRemedy[player == 0 ? 0 : 1]});
    });
    timeout->start(pictureWithinMs);
    qCInfo(lcPlayer).noquote() << "diagnosis plays the carried clip in" << engineName(player);
    raw->play({clip, 0});
}

} // namespace qk::ui
