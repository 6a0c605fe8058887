#pragma once

#include <QWidget>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;

namespace qk {
struct AppContext;
}

namespace qk::ui {

// The satisfaction survey, shown as the last window when the program closes. It has no title
// bar and no close button: sending it is the way out, and sending always ends the program, even
// when the answer could not be delivered.
class FrmFeedBack final : public QWidget {
    Q_OBJECT
public:
    // mediaHost: the media server that receives the answer. stuSN: shown nowhere, sent with the
    // answer. endProgram: called last, after every window is closed (UnloadAllAndEnd).
    FrmFeedBack(AppContext& context, const QString& mediaHost, const QString& stuSN, std::function<void()> endProgram,
                QWidget* parent = nullptr);
    ~FrmFeedBack() override;

    // Shows the survey as the program's last window, without waiting for it: it is deleted once
    // closed, and sending it ends the program through UnloadAllAndEnd.
    static FrmFeedBack* offer(AppContext& context, const QString& mediaHost, const QString& stuSN);
    FrmFeedBack(const FrmFeedBack&) = delete;
    FrmFeedBack& operator=(const FrmFeedBack&) = delete;

    void Option1_Click(int index);
    void Command1_Click();

    // The group's selected answer by index, 0 when none is selected.
    int answer() const;

private:
    void closeEveryWindowAndEnd();

    AppContext& m_context;
    QString m_mediaHost;
    std::function<void()> m_endProgram;
    QButtonGroup* m_options = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLabel* m_lblSN = nullptr;
};

} // namespace qk::ui
