#pragma once

#include <QWidget>
#include <memory>

namespace qk::ui {

class FlashControl;
class PlayerFactory;

// Hidden probe window of the second player's start: it holds one player control, so loading it
// fails when that player is not installed.
class FrmTestFlash final : public QWidget {
    Q_OBJECT
public:
    // Throws qk::Error when the player control cannot be created.
    explicit FrmTestFlash(PlayerFactory& players, QWidget* parent = nullptr);
    ~FrmTestFlash() override;
    FrmTestFlash(const FrmTestFlash&) = delete;
    FrmTestFlash& operator=(const FrmTestFlash&) = delete;

private:
    std::unique_ptr<FlashControl> m_shockwaveFlash1;
};

} // namespace qk::ui
