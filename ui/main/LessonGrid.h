#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "app/Session.h"
#include "ui/main/LessonPages.h"

class QLabel;

namespace qk {
struct PartProgress;
}

namespace qk::ui {

// The played mark of a lesson from its parts' progress: "✔ 看完" once every part of the lesson has
// been watched into its last minute, else the furthest part watched and how far ("✔ 第2片 12:34");
// empty for a lesson never played.
QString watchedMarkText(const QList<PartProgress>& parts);

class FrmMain;

// The lesson grid of the class panel: the shown list cut from the class's lesson list by the
// filter, drawn five rows a page on the same 30 controls. The lists live here rather than in
// hidden list widgets: toggling the filter on a long class then costs no more than drawing a page.
class LessonGrid final : public QObject {
    Q_OBJECT
public:
    explicit LessonGrid(FrmMain& main);
    LessonGrid(const LessonGrid&) = delete;
    LessonGrid& operator=(const LessonGrid&) = delete;

    // The class's lesson list, in the server's order; the shown list follows at the next filter step.
    void setLessons(const QStringList& lessons);
    const QStringList& lessons() const { return m_lessons; }
    const QStringList& shown() const { return m_shown; }

    // The filter step: rebuilds the shown list from the lesson list and draws page 1.
    void chkShowOK_Click();
    // Toggles the filter box; its change runs the filter step.
    void imgShowOK_Click();
    // Draws page `page` (from 1) of the shown list. A record too short to draw stops the drawing
    // at its row and is reported in an error box.
    void ShowLessonPage(int page);
    void cmdNext_Click();
    void cmdPrevious_Click();

    // The lesson behind row `row`'s watch button on the page drawn last; nothing for a row without one.
    std::optional<LessonRecord> lessonInRow(int row) const;
    int pageCount() const { return m_pageCount; }

    // Where the lesson opened last stood: its page and row. Back from its disks returns there. A new
    // shown list (another class, the filter) forgets it, since its pages are cut anew.
    struct Place {
        int page = 1;
        int row = 0;
    };
    void rememberOpened(int row);
    std::optional<Place> openedPlace() const { return m_opened; }

private:
    // Draws one row; false when the record is too short to draw.
    bool drawRow(int row, const QString& record);
    // The small "played" mark with the furthest point reached, right of a row's title, for a
    // lesson the student has played; it leaves the row's status and click alone.
    void drawWatchedMark(int row, const QStringList& fields);

    FrmMain& m_main;
    QStringList m_lessons;
    QStringList m_shown;
    // The lessons that can be made up, worked out once per lesson list.
    QStringList m_toMakeUp;
    std::vector<QLabel*> m_watchedMarks;
    std::array<std::optional<LessonRecord>, lessons::kRowsPerPage> m_rowLessons;
    int m_pageCount = 0; // no page drawn yet
    std::optional<Place> m_opened;
};

} // namespace qk::ui
