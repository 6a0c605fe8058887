#pragma once

#include <QSize>
#include <QWidget>
#include <cstdint>

class QPushButton;
class QTimer;

namespace qk::ui {

class Forms;

// What the two player windows have in common: a title-less white window, the graphical close
// button at the top edge, and the watermark timer, which brings the watermark to the front on every
// tick and moves it over this window on every third. A window is closed once, through unload(), and
// then deletes itself; its kind's slot in Forms forgets it through `unloaded`.
class PlayerWindow : public QWidget {
    Q_OBJECT
public:
    ~PlayerWindow() override;
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    std::int16_t tickCount() const { return m_tick; }
    bool isUnloaded() const { return m_unloaded; }

    // Closes the window: its unload step runs once, then the object deletes itself.
    void unload();

    void Timer1_Timer();
    virtual void cmdSMSClose_Click() = 0;

signals:
    void unloaded();

protected:
    PlayerWindow(Forms& forms, const QString& name, QSize designSize, int timerMilliseconds, QWidget* parent);

    Forms& forms() const { return m_forms; }
    QPushButton* cmdSMSClose() const { return m_cmdSMSClose; }

    // The tail of the close button, once the player has stopped and pending events have run: the
    // watermark goes, then the window. Nothing is left to do when those events closed the window
    // already: its unload step took its own watermark, and a watermark there now is a newer player's.
    void closeAfterStopping();

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Both ignore their errors.
    virtual void Form_Resize() = 0;
    virtual void Form_Unload() = 0;

private:
    Forms& m_forms;
    QPushButton* m_cmdSMSClose = nullptr;
    QTimer* m_timer1 = nullptr;
    std::int16_t m_tick = 0;
    bool m_unloaded = false;
};

} // namespace qk::ui
