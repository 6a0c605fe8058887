#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

class QMenu;
class QPushButton;
class QTimer;

namespace qk::ui {

class Forms;
class MediaPlayerControl;

// The Media Player window: a title-less maximised window around the embedded media player, which
// keeps the watermark above the video and moves it every third second.
class FrmWMPPlayer final : public QWidget {
    Q_OBJECT
public:
    explicit FrmWMPPlayer(Forms& forms, QWidget* parent = nullptr);
    ~FrmWMPPlayer() override;
    FrmWMPPlayer(const FrmWMPPlayer&) = delete;
    FrmWMPPlayer& operator=(const FrmWMPPlayer&) = delete;

    MediaPlayerControl& WindowsMediaPlayer1() { return *m_player; }
    QMenu& mnuControl() { return *m_mnuControl; }
    std::int16_t tickCount() const { return m_tick; }

    // Closes the window: its unload step runs once, then the object deletes itself.
    void unload();

    void cmdSMSClose_Click();
    void Timer1_Timer();

signals:
    void unloaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Resize();
    void Form_Unload();
    void WindowsMediaPlayer1_StatusChange();
    void WindowsMediaPlayer1_Error();
    void WindowsMediaPlayer1_MouseDown(int nButton, int nShiftState, double fX, double fY);

    Forms& m_forms;
    std::unique_ptr<MediaPlayerControl> m_player;
    QPushButton* m_cmdSMSClose = nullptr;
    QTimer* m_timer1 = nullptr;
    QMenu* m_mnuControl = nullptr;
    std::int16_t m_tick = 0;
    bool m_unloaded = false;
    bool m_handlingError = false;
};

} // namespace qk::ui
