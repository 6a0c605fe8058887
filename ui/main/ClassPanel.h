#pragma once

#include "ui/widgets/PicturePanel.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace qk::ui {

class ClickLabel;
class PictureButton;

// One row of the lesson grid: the week text, the watch button or one of three status marks on
// the same spot, and the separator line below.
struct LessonRow {
    QLabel* lblWeek = nullptr;
    QLabel* lblLine = nullptr;
    PictureButton* lblGoSee = nullptr;
    QLabel* lblCannot = nullptr;
    QLabel* lblNotLack = nullptr;
    QLabel* lblNotUpload = nullptr;
};

// The object name of the small "played" mark the lesson grid may put after a row's title.
QString watchedMarkName(int row);

// picClass: the class choice with its remaining points, the five-row lesson grid, the paging
// buttons and the show-only-available filter.
class ClassPanel final : public PicturePanel {
    Q_OBJECT
public:
    static constexpr int kRowCount = 5;
    static constexpr double kRowPitchTwips = 720;

    explicit ClassPanel(QWidget* parent);

    QLabel* imgGroupName() const { return m_imgGroupName; }
    QComboBox* cmbClass() const { return m_cmbClass; }
    QLabel* lblPoint() const { return m_lblPoint; }
    QLabel* imgLine0() const { return m_imgLine0; }
    QLabel* imgLine1() const { return m_imgLine1; }
    QLabel* imgWeekName() const { return m_imgWeekName; }
    QLabel* imgGoBig() const { return m_imgGoBig; }
    PictureButton* cmdPrevious() const { return m_cmdPrevious; }
    PictureButton* cmdNext() const { return m_cmdNext; }
    QLabel* lblPages() const { return m_lblPages; }
    QCheckBox* chkShowOK() const { return m_chkShowOK; }
    ClickLabel* imgShowOK() const { return m_imgShowOK; }

    // The rows that exist: row 0 from the start, rows 1 to 4 after CreateLessonRows.
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const LessonRow& row(int index) const { return m_rows.at(static_cast<std::size_t>(index)); }
    QLabel* lblWeek(int index) const { return row(index).lblWeek; }
    QLabel* lblLine(int index) const { return row(index).lblLine; }
    PictureButton* lblGoSee(int index) const { return row(index).lblGoSee; }
    QLabel* lblCannot(int index) const { return row(index).lblCannot; }
    QLabel* lblNotLack(int index) const { return row(index).lblNotLack; }
    QLabel* lblNotUpload(int index) const { return row(index).lblNotUpload; }

    // A student without classes is told so where the lessons would be, with whom to call; a class
    // whose points are used up says so above its lessons, before a lesson that costs a point is
    // tried. Empty text hides the note. Each note stays on one line, its font made smaller where
    // the text needs it, so a telephone number is never cut or broken.
    void setNoClassNote(const QString& text);
    void setNoPointsNote(const QString& text);
    // The page label's caption ("第21頁，共2000頁"), in a smaller font where a long one needs it,
    // so that it stays whole left of the filter box.
    void setPageCaption(const QString& text);
    void fitPageCaption();

    QLabel* lblNoClass() const { return m_lblNoClass; }
    QLabel* lblNoPoints() const { return m_lblNoPoints; }

    // Rows 1 to 4 as copies of row 0 (its current pictures and fonts), each 720 twips lower.
    void CreateLessonRows();
    // Every row: week text empty; line, watch button, the three marks and the played mark hidden.
    void ClearLessonGrid();

signals:
    void lblGoSeeClicked(int index);
    void lblGoSeeMouseDown(int index);
    void lblGoSeeMouseUp(int index);

private:
    void nameForScreenReaders();
    static void nameRowMarks(const LessonRow& row);
    void pageWithKeys();
    static void showNote(QLabel* note, const QString& text);
    // The largest font from `points` (at the design's size) down to 60 % of it in which every line of
    // the label's text fits its place.
    static void fitFont(QLabel* label, double points);
    LessonRow makeRow0();
    LessonRow copyRow0(int index);
    void wireRow(int index);

    QLabel* m_imgGroupName;
    QComboBox* m_cmbClass;
    QLabel* m_lblPoint;
    QLabel* m_imgLine0;
    QLabel* m_imgLine1;
    QLabel* m_imgWeekName;
    QLabel* m_imgGoBig;
    PictureButton* m_cmdPrevious;
    PictureButton* m_cmdNext;
    QLabel* m_lblPages;
    QCheckBox* m_chkShowOK;
    ClickLabel* m_imgShowOK;
    double m_pagesPoints = 0; // the page label's font at the design's size
    QLabel* m_lblNoClass;
    QLabel* m_lblNoPoints;
    std::vector<LessonRow> m_rows;
};

} // namespace qk::ui
