#pragma once

#include <QDialog>

namespace qk::ui {

// "無法播放": what to try when the Media Player does not play. Stays above every other window;
// opened modally from the help menu and after the Media Player window's errors. Over the main
// window it also shows the edition's customer-service line that its text refers to.
class FrmHelpWMP final : public QDialog {
    Q_OBJECT
public:
    explicit FrmHelpWMP(QWidget* parent = nullptr);
    ~FrmHelpWMP() override;
    FrmHelpWMP(const FrmHelpWMP&) = delete;
    FrmHelpWMP& operator=(const FrmHelpWMP&) = delete;

    // The edition's contact line, from the main window the help is opened over; empty without one.
    static QString contactLineOf(QWidget* owner);
};

} // namespace qk::ui
