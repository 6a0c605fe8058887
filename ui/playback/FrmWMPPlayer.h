#pragma once

#include "ui/playback/PlayerWindow.h"

#include <memory>

class QMenu;

namespace qk::ui {

class Forms;
class MediaPlayerControl;

// The Media Player window: a title-less maximised window around the embedded media player, which
// keeps the watermark above the video and moves it every third second.
class FrmWMPPlayer final : public PlayerWindow {
    Q_OBJECT
public:
    explicit FrmWMPPlayer(Forms& forms, QWidget* parent = nullptr);
    ~FrmWMPPlayer() override;
    FrmWMPPlayer(const FrmWMPPlayer&) = delete;
    FrmWMPPlayer& operator=(const FrmWMPPlayer&) = delete;

    MediaPlayerControl& WindowsMediaPlayer1() { return *m_player; }
    QMenu& mnuControl() { return *m_mnuControl; }

    void cmdSMSClose_Click() override;
    Playback* playback() override;

private:
    void Form_Resize() override;
    void Form_Unload() override;
    void WindowsMediaPlayer1_StatusChange();
    void WindowsMediaPlayer1_Error();
    void WindowsMediaPlayer1_MouseDown(int nButton, int nShiftState, double fX, double fY);

    std::unique_ptr<MediaPlayerControl> m_player;
    QMenu* m_mnuControl = nullptr;
    bool m_handlingError = false;
};

} // namespace qk::ui
