#pragma once

#include <QDialog>

namespace qk::ui {

// "無法播放": what to try when the Media Player does not play. Stays above every other window;
// opened modally from the help menu and after the Media Player window's errors.
class FrmHelpWMP final : public QDialog {
    Q_OBJECT
public:
    explicit FrmHelpWMP(QWidget* parent = nullptr);
    ~FrmHelpWMP() override;
    FrmHelpWMP(const FrmHelpWMP&) = delete;
    FrmHelpWMP& operator=(const FrmHelpWMP&) = delete;
};

} // namespace qk::ui
