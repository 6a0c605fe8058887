/*
 * Keeps the class's lessons, the ones still to make up and the list now shown, and draws one page
 * of the shown list into the class panel's rows. setLessons takes a new class; the filter step
 * (chkShowOK_Click) then chooses the shown list from the check box and draws page 1. The next and
 * previous buttons then move through pages by the main window's shared currentPage. Each drawn row
 * gets its title, one status mark and a watched mark from the resume store. Rows the student can
 * open also keep the parsed record that lessonInRow hands out.
 */
#include "ui/main/LessonGrid.h"

#include "app/AppContext.h"
#include "app/ResumeStore.h"
#include "net/Replies.h"
#include "platform/MessageBoxes.h"
#include "platform/MousePointer.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LessonPages.h"
#include "ui/playback/PlaybackMemory.h"
#include "ui/widgets/PictureButton.h"

#include <QCheckBox>
#include <QLabel>
#include <tuple>

namespace qk::ui {

LessonGrid::LessonGrid(FrmMain& main)
    : m_main(main)
{
    ClassPanel& panel = main.picClass();
    connect(panel.chkShowOK(), &QCheckBox::stateChanged, this, &LessonGrid::chkShowOK_Click);
    connect(panel.imgShowOK(), &ClickLabel::clicked, this, &LessonGrid::imgShowOK_Click);
    connect(panel.cmdNext(), &ClickLabel::clicked, this, &LessonGrid::cmdNext_Click);
    connect(panel.cmdPrevious(), &ClickLabel::clicked, this, &LessonGrid::cmdPrevious_Click);
}

void LessonGrid::setLessons(const QStringList& lessons)
{
    m_lessons = lessons;
    // Sorted out as the lessons arrive, right behind the request that brought them: the filter
    // step, and above all the student's first toggle of it, then never walks the whole class.
    m_toMakeUp = lessons::shownLessons(lessons, true);
    // The old class's shown list goes with it (thousands of entries to let go of); the filter
    // step that always follows builds the new one.
    m_shown.clear();
}

void LessonGrid::chkShowOK_Click()
{
    // Any state but unchecked, partly checked included, shows only the lessons to make up.
    const bool onlyToMakeUp = m_main.picClass().chkShowOK()->checkState() != Qt::Unchecked;
    m_shown = onlyToMakeUp ? m_toMakeUp : m_lessons;
    // The remembered page and row of the opened lesson belong to the old list, so they are
    // dropped.
    m_opened.reset();
    ShowLessonPage(1);
    m_main.fields().currentPage = 1;
}

void LessonGrid::imgShowOK_Click()
{
    QCheckBox* box = m_main.picClass().chkShowOK();
    // A checked box becomes unchecked; an unchecked or partly checked one becomes checked. The
    // change fires stateChanged, which runs the filter step.
    box->setChecked(box->checkState() != Qt::Checked);
}

void LessonGrid::ShowLessonPage(int page)
{
    ClassPanel& panel = m_main.picClass();
    m_main.ClearLessonGrid();

    // Every row forgets its record first, so a row left empty on a short page cannot open a lesson
    // from an earlier page.
    m_rowLessons.fill(std::nullopt);
    const int count = lessons::pageCount(m_shown.size());
    m_pageCount = count;
    const bool paged = count > 1;
    panel.lblPages()->setVisible(paged);
    panel.cmdPrevious()->setVisible(paged);
    panel.cmdNext()->setVisible(paged);
    panel.setPageCaption(lessons::pageCaption(page, count));

    // Rows stop at the smaller of kRowsPerPage and the panel's row count. An index outside the
    // shown list ends the page early and leaves the remaining rows cleared.
    for (int row = 0; row < lessons::kRowsPerPage && row < panel.rowCount(); ++row) {
        const qsizetype index = lessons::recordIndex(page, row);
        if (index < 0 || index >= m_shown.size())
            return;
        // A failing row stops the page with an error box; rows already drawn stay, and later ones
        // stay cleared.
        if (!drawRow(row, m_shown.at(index))) {
            m_main.context().services.pointer.set(platform::Pointer::Default);
            m_main.context().services.boxes.show(QStringLiteral("讀取資料發生錯誤"), platform::BoxIcon::Error);
            return;
        }
    }
}

bool LessonGrid::drawRow(int row, const QString& record)
{
    const LessonRow& widgets = m_main.picClass().row(row);
    const QStringList fields = net::SplitFields(record);
    // The title is set before the field count is checked, so a record with too few fields still
    // shows its first field before the page stops.
    const QString& title = fields.front();
    QFont font = widgets.lblWeek->font();
    font.setPointSize(lessons::titlePointSize(title));
    widgets.lblWeek->setFont(font);
    widgets.lblWeek->setText(title);
    if (fields.size() < lessons::kRecordFields)
        return false;

    switch (lessons::markFor(fields.at(lessons::kStatusField))) {
    case lessons::RowMark::Cannot:
        widgets.lblCannot->show();
        break;
    case lessons::RowMark::NotLack:
        widgets.lblNotLack->show();
        break;
    case lessons::RowMark::NotUpload:
        widgets.lblNotUpload->show();
        break;
    // Only rows marked GoSee keep a parsed record; for every other mark lessonInRow returns
    // nothing.
    case lessons::RowMark::GoSee:
        if (row >= 0 && static_cast<std::size_t>(row) < m_rowLessons.size())
            m_rowLessons[static_cast<std::size_t>(row)] = LessonRecord::parse(record);
        widgets.lblGoSee->setAccessibleName(QStringLiteral("我要補課 ") + title);
        widgets.lblGoSee->show();
        break;
    }
    widgets.lblLine->show();
    drawWatchedMark(row, fields);
    return true;
}

QString watchedMarkText(const QList<PartProgress>& parts)
{
    if (parts.isEmpty())
        return {};
    int count = 0;
    int finished = 0;
    // The furthest is the latest part of which something was watched, and in it the furthest point.
    const auto further = [](const PartProgress& a, const PartProgress& b) {
        // A watched part beats an unwatched one, then the higher part number wins, then the
        // further point. For example, part 2 at 10 s beats part 1 at 50 min.
        return std::tuple(a.furthestMs > 0, a.place.number, a.furthestMs) >
               std::tuple(b.furthestMs > 0, b.place.number, b.furthestMs);
    };
    const PartProgress* furthest = &parts.first();
    for (const PartProgress& p : parts) {
        count = qMax(count, p.place.count);
        // A part counts as finished when watched to within finishedWithinMs of its length; a part
        // of zero length never counts.
        if (p.durationMs > 0 && p.furthestMs >= p.durationMs - ResumeStore::finishedWithinMs)
            ++finished;
        if (further(p, *furthest))
            furthest = &p;
    }
    // The count is the largest part count any entry reports. With a count of 0 the lesson never
    // shows as watched to the end.
    if (count > 0 && finished >= count)
        return QStringLiteral(u"✔ 看完");
    const qint64 seconds = furthest->furthestMs / 1000;
    // For example, 3725 s gives 1:02:05 and 125 s gives 2:05.
    const QString at = seconds >= 3600
                           ? QStringLiteral("%1:%2:%3")
                                 .arg(seconds / 3600)
                                 .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                 .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                           : QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // Parts kept before their places were known say only how far.
    if (furthest->place.number <= 0)
        return QStringLiteral(u"✔ 已看到 ") + at;
    return QStringLiteral(u"✔ 第%1片 ").arg(furthest->place.number) + at;
}

void LessonGrid::drawWatchedMark(int row, const QStringList& fields)
{
    const QString text = watchedMarkText(
        ui::resumeStore().lessonProgress(m_main.context().state.stuSN, lessonKey(fields.at(1), fields.at(2))));
    if (text.isEmpty())
        return;
    QLabel* title = m_main.picClass().row(row).lblWeek;
    // Mark labels are made on first need, one per row, and reused on later pages; the list grows
    // up to the row's index.
    if (m_watchedMarks.size() <= static_cast<std::size_t>(row))
        m_watchedMarks.resize(static_cast<std::size_t>(row) + 1, nullptr);
    QLabel*& mark = m_watchedMarks[static_cast<std::size_t>(row)];
    if (mark == nullptr) {
        mark = new QLabel(title->parentWidget());
        mark->setObjectName(watchedMarkName(row));
        mark->setStyleSheet(QStringLiteral("QLabel { color: #1a7f37; background: transparent; }"));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    mark->setText(text);
    mark->setToolTip(QStringLiteral(u"看過的最遠的一片和位置"));
    mark->adjustSize();
    // A title too long to leave room for the mark gives way: it ends in "…" before the mark, which
    // stays inside the title's own place and never covers the row's status button.
    const int room = title->width() - mark->width();
    // The 8 pixels pad the title's text. For example, a title 300 wide with a mark 80 wide leaves
    // room 220. Text of 150 gives 158, so the mark sits 158 in with no margin. Text of 250 gives
    // 258, which exceeds 220, so the title gets an 80 margin and the mark sits 220 in.
    const int textWidth = title->fontMetrics().horizontalAdvance(title->text()) + 8;
    title->setContentsMargins(0, 0, textWidth > room ? mark->width() : 0, 0);
    mark->move(title->x() + qMin(textWidth, room), title->y() + (title->height() - mark->height()) / 2);
    mark->show();
    mark->raise();
}

void LessonGrid::cmdNext_Click()
{
    int& current = m_main.fields().currentPage;
    // On the last page, or with no pages, nothing happens.
    if (m_pageCount > current) {
        ++current;
        ShowLessonPage(current);
    }
}

std::optional<LessonRecord> LessonGrid::lessonInRow(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rowLessons.size())
        return std::nullopt;
    return m_rowLessons[static_cast<std::size_t>(row)];
}

void LessonGrid::rememberOpened(int row)
{
    // The filter step clears this, since a new shown list makes the page and row mean another
    // lesson.
    m_opened = Place{m_main.fields().currentPage, row};
}

void LessonGrid::cmdPrevious_Click()
{
    int& current = m_main.fields().currentPage;
    // Page 1 is the first page; going back from it does nothing.
    if (current <= 1)
        return;
    --current;
    ShowLessonPage(current);
}

} // namespace qk::ui
