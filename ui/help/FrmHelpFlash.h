#pragma once

#include <QDialog>

namespace qk {
struct AppContext;
}

namespace qk::ui {

// "無法播放": what to try when the Flash player shows nothing. Stays above every other window.
class FrmHelpFlash final : public QDialog {
    Q_OBJECT
public:
    explicit FrmHelpFlash(AppContext& context, QWidget* parent = nullptr);
    ~FrmHelpFlash() override;
    FrmHelpFlash(const FrmHelpFlash&) = delete;
    FrmHelpFlash& operator=(const FrmHelpFlash&) = delete;

    void lblDelCache_Click();
    void lblFlashPlayer_Click();

private:
    AppContext& m_context;
};

} // namespace qk::ui
