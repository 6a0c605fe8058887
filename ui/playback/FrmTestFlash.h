#pragma once

#include <QWidget>

namespace qk::ui {

class PlayerFactory;

// Hidden probe window of the second player's start: loading it fails when that player is not
// installed.
class FrmTestFlash final : public QWidget {
    Q_OBJECT
public:
    // Throws qk::Error when the player is missing.
    explicit FrmTestFlash(PlayerFactory& players, QWidget* parent = nullptr);
    FrmTestFlash(const FrmTestFlash&) = delete;
    FrmTestFlash& operator=(const FrmTestFlash&) = delete;
};

} // namespace qk::ui
