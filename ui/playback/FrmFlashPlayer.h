#pragma once

#include "ui/playback/PlayerWindow.h"

#include <memory>

namespace qk::ui {

class Forms;
class FlashControl;

// The second player's window: title-less and maximised around the player control that its load step
// adds; it brings the watermark to the front every 5 s and moves it every third time.
class FrmFlashPlayer final : public PlayerWindow {
    Q_OBJECT
public:
    explicit FrmFlashPlayer(Forms& forms, QWidget* parent = nullptr);
    ~FrmFlashPlayer() override;
    FrmFlashPlayer(const FrmFlashPlayer&) = delete;
    FrmFlashPlayer& operator=(const FrmFlashPlayer&) = delete;

    // Adds the player control; throws qk::Error when it cannot be created.
    void Form_Load();
    // The control, once the load step has added it and until the close button releases it.
    FlashControl* ShockwaveFlash1() { return m_shockwaveFlash1.get(); }

    void cmdSMSClose_Click() override;
    Playback* playback() override;

private:
    void Form_Resize() override;
    void Form_Unload() override;

    std::unique_ptr<FlashControl> m_shockwaveFlash1;
};

} // namespace qk::ui
