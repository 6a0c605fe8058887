#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

class QPushButton;
class QTimer;

namespace qk::ui {

class Forms;
class FlashControl;

// The second player's window: title-less and maximised around the player control that its load step
// adds; it brings the watermark to the front every 5 s and moves it every third time.
class FrmFlashPlayer final : public QWidget {
    Q_OBJECT
public:
    explicit FrmFlashPlayer(Forms& forms, QWidget* parent = nullptr);
    ~FrmFlashPlayer() override;
    FrmFlashPlayer(const FrmFlashPlayer&) = delete;
    FrmFlashPlayer& operator=(const FrmFlashPlayer&) = delete;

    // Adds the player control; throws qk::Error when it cannot be created.
    void Form_Load();
    // The control, once the load step has added it and until the close button releases it.
    FlashControl* ShockwaveFlash1() { return m_shockwaveFlash1.get(); }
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

    Forms& m_forms;
    std::unique_ptr<FlashControl> m_shockwaveFlash1;
    QPushButton* m_cmdSMSClose = nullptr;
    QTimer* m_timer1 = nullptr;
    std::int16_t m_tick = 0;
    bool m_unloaded = false;
};

} // namespace qk::ui
