#pragma once

#include "app/Diagnosis.h"

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace qk {
struct AppContext;
}

namespace qk::ui {

class PlayerFactory;
class PlayerSelfTest;
class SaveLocation;

// "檢查連線與播放": runs the diagnosis step by step with a progress bar, one ✔ or ✖ line a check
// (a ✖ line says what to do), and gives the report to copy or save. The checks are the core's; the
// window only shows them. Not modal: the student may keep it open beside the program.
class FrmDiagnosis final : public QWidget {
    Q_OBJECT
public:
    FrmDiagnosis(AppContext& context, PlayerFactory* players, QWidget* parent = nullptr);
    ~FrmDiagnosis() override;
    FrmDiagnosis(const FrmDiagnosis&) = delete;
    FrmDiagnosis& operator=(const FrmDiagnosis&) = delete;

    // The players the program plays lessons with; set once the program has them.
    static void usePlayers(PlayerFactory* players);
    // Shows the window and starts the checks, or brings the open one to the front.
    static FrmDiagnosis* open(AppContext& context);

    // Starts (again) from the first check.
    void start();
    bool isFinished() const;
    const QList<diagnosis::Line>& lines() const;
    QString report() const;
    void setSaveLocation(std::unique_ptr<SaveLocation> location);

    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* cmdCopy() const { return m_copy; }
    QPushButton* cmdSave() const { return m_save; }
    QPushButton* cmdAgain() const { return m_again; }

signals:
    void finished();

private:
    void addLine(const diagnosis::Line& line);
    void copyReport();
    void saveReport();
    void clearLines();

    AppContext& m_context;
    PlayerFactory* m_players;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_stage = nullptr;
    QVBoxLayout* m_linesLayout = nullptr;
    QPushButton* m_again = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_save = nullptr;
    std::unique_ptr<PlayerSelfTest> m_playerTest;
    std::unique_ptr<diagnosis::Run> m_run;
    std::unique_ptr<SaveLocation> m_saveLocation;
};

} // namespace qk::ui
