#pragma once

#include <QObject>
#include <QString>

namespace qk::ui {

class FrmMain;

// The lesson grid of the class panel: the shown list (List1) cut from the class's lesson list
// (List0) by the filter, drawn five rows a page on the same 30 controls.
class LessonGrid final : public QObject {
    Q_OBJECT
public:
    explicit LessonGrid(FrmMain& main);
    LessonGrid(const LessonGrid&) = delete;
    LessonGrid& operator=(const LessonGrid&) = delete;

    // The filter step: rebuilds the shown list from the lesson list and draws page 1.
    void chkShowOK_Click();
    // Toggles the filter box; its change runs the filter step.
    void imgShowOK_Click();
    // Draws page `page` (from 1) of the shown list. A record too short to draw stops the drawing
    // at its row and is reported in an error box.
    void ShowLessonPage(int page);
    void cmdNext_Click();
    void cmdPrevious_Click();

private:
    // Draws one row; false when the record is too short to draw.
    bool drawRow(int row, const QString& record);

    FrmMain& m_main;
};

} // namespace qk::ui
