#pragma once

#include <QWidget>

namespace qk::ui {

class PlayerFactory;

// Hidden probe window of the Media Player start: loading it fails when no media player can work.
class FrmWMP final : public QWidget {
    Q_OBJECT
public:
    // Throws qk::Error when the probe fails.
    explicit FrmWMP(PlayerFactory& players, QWidget* parent = nullptr);
    FrmWMP(const FrmWMP&) = delete;
    FrmWMP& operator=(const FrmWMP&) = delete;
};

} // namespace qk::ui
