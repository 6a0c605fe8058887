#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace qk::ui {

// The lock-out notice after too many wrong entries: an application-modal strip that counts its
// seconds down and closes itself at the end. The student cannot close it sooner; closing it is
// what ends the lock-out.
class FrmErrTooMany final : public QDialog {
    Q_OBJECT
public:
    explicit FrmErrTooMany(QWidget* parent = nullptr);
    ~FrmErrTooMany() override;
    FrmErrTooMany(const FrmErrTooMany&) = delete;
    FrmErrTooMany& operator=(const FrmErrTooMany&) = delete;

    // Height of the title bar the window draws itself where the window system's would offer a close.
    static constexpr int kTitleBarHeight = 22;

    QLabel* lblSecond() const { return m_lblSecond; }
    QTimer* Timer1() const { return m_timer1; }

    void Timer1_Timer();

    // Escape and the window system's close request would end the lock-out early.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void nameNotice();

    QWidget* m_notice = nullptr;
    QLabel* m_lblSecond = nullptr;
    QTimer* m_timer1 = nullptr;
    bool m_countedDown = false;
};

} // namespace qk::ui
