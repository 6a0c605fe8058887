#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLabel;

namespace qk::ui {

struct BrowseHooks;
class FrmMain;
class LessonGrid;

// Going home, logging out and closing: each sends the pending end record of an opened lesson to
// where it belongs, at most once. Also the main window's one-minute timer.
class SessionEnd final : public QObject {
    Q_OBJECT
public:
    SessionEnd(FrmMain& main, LessonGrid& grid, const BrowseHooks& hooks);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    void lblMain_Click();
    void lblPrevious_Click();
    void lblLogOut_Click();
    // The main window's unload step; runs once, when the main window closes.
    void Form_Unload();
    void Timer2_Timer();

    // A lesson's video started playing in this run (the survey at closing is offered only then).
    void markVideoOpened() { m_videoOpened = true; }
    // The program closes to restart itself after an update (no survey then).
    void markClosingForRestart() { m_closingForRestart = true; }
    bool videoOpened() const { return m_videoOpened; }
    bool closingForRestart() const { return m_closingForRestart; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void goHome();
    void offerSessionButtons();
    bool playerOpen() const;
    // Sends the pending end record to the school's server (and, when asked, its copy to the media
    // server), ignoring failures; the record is no longer pending afterwards either way.
    void sendPendingEndRecord(bool alsoToMedia);
    void hideWatermark();
    void sendEndRecordAtClosing();
    // `text` ("正在送出結束紀錄…", "正在結束…") over the middle of the window, for as long as the
    // note is kept.
    std::unique_ptr<QLabel> showClosingNote(const QString& text);
    bool surveyDue() const;

    FrmMain& m_main;
    LessonGrid& m_grid;
    const BrowseHooks& m_hooks;
    bool m_videoOpened = false;
    bool m_closingForRestart = false;
    bool m_unloaded = false;
    std::unique_ptr<QLabel> m_endingNote; // a close taken during a server wait
};

} // namespace qk::ui
