#pragma once

#include <QDialog>

namespace qk::ui {

// "無法播放": what to try when the Media Player does not play. Stays above every other window;
// opened modally from the help menu and after the Media Player window's errors. Over the main
// window it also shows the edition's customer-service line that its text refers to.
class FrmHelpWMP final : public QDialog {
    Q_OBJECT
public:
    // `contactLine`: the edition's customer-service line, shown where the text sends the student;
    // none when empty.
    explicit FrmHelpWMP(QWidget* parent = nullptr, const QString& contactLine = {});
    ~FrmHelpWMP() override;
    FrmHelpWMP(const FrmHelpWMP&) = delete;
    FrmHelpWMP& operator=(const FrmHelpWMP&) = delete;
};

} // namespace qk::ui
