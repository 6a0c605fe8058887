#pragma once

#include "ui/playback/api/PlayerFactory.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace qk::ui {

// Lets the engines hold their news back while the program waits for the server. The wait's state is
// the program's own; the players module, loaded beside it, is handed the program's functions.
void connectPlayersToWait();

// The real players: Qt Multimedia for the Media Player, libmpv for the second player. They live in
// the players module (qk_players beside the program), loaded at the first player asked for, so a
// start that never plays a video never loads the multimedia and OpenGL libraries.
class SystemPlayerFactory final : public PlayerFactory {
public:
    // moduleFolder empty: the program's own folder.
    explicit SystemPlayerFactory(QStringList mpvLibraryNames = {}, QString moduleFolder = {});
    ~SystemPlayerFactory() override;
    SystemPlayerFactory(const SystemPlayerFactory&) = delete;
    SystemPlayerFactory& operator=(const SystemPlayerFactory&) = delete;

    void probeMediaPlayer() override;
    std::unique_ptr<Player> createMediaPlayer(QWidget* parent) override;
    void probeFlash() override;
    std::unique_ptr<Player> createFlash(QWidget* parent) override;

private:
    // Loads the module on first use; throws qk::Error when it cannot be loaded.
    PlayerFactory& players();

    QStringList m_mpvNames;
    QString m_moduleFolder;
    std::unique_ptr<PlayerFactory> m_players;
};

} // namespace qk::ui
