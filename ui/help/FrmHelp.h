#pragma once

#include <QDialog>

namespace qk {
struct AppContext;
}

namespace qk::ui {

// "常見問題": the help menu, one link per player. A link closes the menu, then shows its
// trouble-shooting window modally and returns when that window is closed.
class FrmHelp final : public QDialog {
    Q_OBJECT
public:
    explicit FrmHelp(AppContext& context, QWidget* parent = nullptr);
    ~FrmHelp() override;
    FrmHelp(const FrmHelp&) = delete;
    FrmHelp& operator=(const FrmHelp&) = delete;

    void lblWMP_Click();
    void lblFlash_Click();
    void lblDiagnose_Click();

private:
    AppContext& m_context;
};

} // namespace qk::ui
