#pragma once

#include "ui/playback/PlayerWindow.h"

#include <memory>

namespace qk::ui {

class Forms;
class Player;
struct PlayRequest;

// The second player's window: title-less and maximised around the player control that its load step
// adds, with the watermark in its picture.
class FrmFlashPlayer final : public PlayerWindow {
    Q_OBJECT
public:
    explicit FrmFlashPlayer(Forms& forms, QWidget* parent = nullptr);
    ~FrmFlashPlayer() override;
    FrmFlashPlayer(const FrmFlashPlayer&) = delete;
    FrmFlashPlayer& operator=(const FrmFlashPlayer&) = delete;

    // Adds the player; throws qk::Error when it cannot be created.
    void Form_Load();
    // The player, once the load step has added it.
    Player* player() { return m_player.get(); }
    void play(const PlayRequest& request);

    void cmdSMSClose_Click() override;
    Playback* playback() override;

private:
    void Form_Resize() override;
    void Form_Unload() override;

    std::unique_ptr<Player> m_player;
    QString m_address; // the signed address asked for, looked at when the engine cannot say what it got
};

} // namespace qk::ui
