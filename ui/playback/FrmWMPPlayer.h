#pragma once

#include "ui/playback/PlayerWindow.h"

#include <memory>

class QMenu;

namespace qk::ui {

class Forms;
class Player;
struct PlayRequest;

// The Media Player window: a title-less maximised window around the embedded media player, with the
// watermark in its picture.
class FrmWMPPlayer final : public PlayerWindow {
    Q_OBJECT
public:
    explicit FrmWMPPlayer(Forms& forms, QWidget* parent = nullptr);
    ~FrmWMPPlayer() override;
    FrmWMPPlayer(const FrmWMPPlayer&) = delete;
    FrmWMPPlayer& operator=(const FrmWMPPlayer&) = delete;

    // Adds the player; throws qk::Error when it cannot be created.
    void Form_Load();
    // The player, once the load step has added it.
    Player& player() { return *m_player; }
    QMenu& mnuControl() { return *m_mnuControl; }
    // Starts the media asked for; a failure may close the window before this returns.
    void play(const PlayRequest& request);

    void cmdSMSClose_Click() override;
    Playback* playback() override;

private:
    void Form_Resize() override;
    void Form_Unload() override;
    void playerFailed(const QStringList& descriptions);

    std::unique_ptr<Player> m_player;
    QMenu* m_mnuControl = nullptr;
    bool m_handlingError = false;
    QString m_address; // the signed address asked for, looked at when the engine cannot say what it got
};

} // namespace qk::ui
