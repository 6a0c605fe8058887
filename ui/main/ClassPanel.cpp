/*
 * Builds the class panel from design coordinates in twips and relays its lesson-row buttons as
 * signals that carry the row index. Row 0 is built in the constructor; CreateLessonRows then
 * copies row 0's current pictures, fonts and palette into rows 1 to 4, so row 0 must be styled
 * before that call. Each row's widgets are reached through m_rows, and ClearLessonGrid hides them
 * along with any played mark found by its object name. The two notes and the page caption shrink
 * their font until the text fits its place, and PageUp and PageDown click the paging buttons.
 */
#include "ui/main/ClassPanel.h"

#include "ui/main/ClassPanelWeekLabel.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/DesignScale.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/LinkCursor.h"
#include "ui/widgets/Make.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/Twips.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QShortcut>

namespace qk::ui {

namespace {
// The red of the class list, the remaining points, the week texts and the filter box.
const QColor kRed(255, 0, 0);

// Gives a copy the name of its row-0 original with the row number in place of 0: ("lblWeek", 3)
// gives "lblWeek_3", next to row 0's "lblWeek_0".
QString indexed(const QString& name, int index)
{
    return name + u'_' + QString::number(index);
}

// A copy of a row-0 picture: same place one row lower, same picture, same cursor.
template <class L> L* copyPicture(const L* source, const QString& name, int index)
{
    auto* copy = makeNamed<L>(source->parentWidget(), indexed(name, index));
    copy->setAlignment(source->alignment());
    // The offset is the row number times 720 twips at the label's design scale: row 2 sits 1440
    // design twips below row 0.
    copy->setGeometry(source->geometry().translated(0, tw(index * ClassPanel::kRowPitchTwips * designScaleOf(source))));
    copy->setPixmap(source->pixmap());
    // The cursor is copied only when the source had one set on it; otherwise the copy keeps the
    // cursor it inherits from the panel.
    if (source->testAttribute(Qt::WA_SetCursor))
        copy->setCursor(source->cursor());
    // Copies start hidden; copyRow0 shows only the week text itself.
    copy->hide();
    return copy;
}
} // namespace

ClassPanel::ClassPanel(QWidget* parent)
    : PicturePanel(parent)
{
    setObjectName(QStringLiteral("picClass"));
    placeTw(this, 5640, 1080, 12660, 6570);

    m_imgGroupName = makePicture(this, QStringLiteral("imgGroupName"), QStringLiteral("imgGroupName.gif"),
                                 twRect(720, 280, 1860, 495));
    m_cmbClass = makeNamed<QComboBox>(this, QStringLiteral("cmbClass"));
    placeTw(m_cmbClass, 2880, 240, 6975, 525);
    setTextColor(m_cmbClass, kRed);
    fillBackground(m_cmbClass, Qt::white);
    // The open list shows the classes in the same red as the chosen one.
    setTextColor(m_cmbClass->view(), kRed);
    showFocusRing(m_cmbClass);

    m_lblPoint = makeNamed<QLabel>(this, QStringLiteral("lblPoint"));
    placeTw(m_lblPoint, 9960, 240, 2055, 495);
    setTextColor(m_lblPoint, kRed);

    m_imgLine0 = makePicture(this, QStringLiteral("imgLine0"), QStringLiteral("line.gif"), twRect(0, 960, 12375, 75));
    m_imgLine1 = makePicture(this, QStringLiteral("imgLine1"), QStringLiteral("line.gif"), twRect(0, 1680, 12375, 75));
    m_imgWeekName = makePicture(this, QStringLiteral("imgWeekName"), QStringLiteral("imgWeekName.gif"),
                                twRect(720, 1160, 1860, 495));
    m_imgGoBig =
        makePicture(this, QStringLiteral("imgGoBig"), QStringLiteral("imgGoBig.gif"), twRect(9840, 1140, 1860, 495));

    m_rows.push_back(makeRow0());
    wireRow(0);

    m_cmdPrevious = makeNamed<PictureButton>(this, QStringLiteral("cmdPrevious"));
    placeTw(m_cmdPrevious, 480, 5520, 2325, 855);
    m_cmdPrevious->setPicture(assetPicture(QStringLiteral("cmdPrevious.gif")));
    setLinkCursor(m_cmdPrevious);
    m_cmdNext = makeNamed<PictureButton>(this, QStringLiteral("cmdNext"));
    placeTw(m_cmdNext, 3120, 5520, 2325, 855);
    m_cmdNext->setPicture(assetPicture(QStringLiteral("cmdNext.gif")));
    setLinkCursor(m_cmdNext);

    m_lblPages = makeNamed<QLabel>(this, QStringLiteral("lblPages"));
    // As far right as the filter box allows (the design's 2,775 twips cut "第21頁，共2000頁").
    placeTw(m_lblPages, 5760, 5640, 2940, 495);
    m_lblPages->setText(QStringLiteral("第1頁，共2頁"));
    // The design's pale rose (255,128,128) reads at 2.2:1 on cream; a darker shade of it at 5:1.
    setTextColor(m_lblPages, QColor(190, 50, 50));
    QFont pagesFont = m_lblPages->font();
    pagesFont.setBold(true);
    m_lblPages->setFont(pagesFont);
    // Kept before any fitting, so fitPageCaption always starts from the design's size and not from
    // a font an earlier long caption shrank.
    m_pagesPoints = pagesFont.pointSizeF();

    m_chkShowOK = makeNamed<QCheckBox>(this, QStringLiteral("chkShowOK"));
    placeTw(m_chkShowOK, 8760, 5520, 255, 645);
    setTextColor(m_chkShowOK, kRed);
    // White is the box the student ticks, not a plate taller than the caption beside it.
    m_chkShowOK->setAutoFillBackground(false);
    showFocusRing(m_chkShowOK);

    m_imgShowOK = makeNamed<ClickLabel>(this, QStringLiteral("imgShowOK"));
    m_imgShowOK->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTw(m_imgShowOK, 9080, 5700, 3750, 450);
    m_imgShowOK->setPixmap(assetPicture(QStringLiteral("imgShowOK.gif")));

    // In the grid's place, and in the heading row between 課程 and 補課; the colour of the page
    // label, which reads at 5:1 on the cream.
    m_lblNoClass = makeNamed<QLabel>(this, QStringLiteral("lblNoClass"));
    placeTw(m_lblNoClass, 840, 1800, 11160, 1200);
    m_lblNoClass->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblNoPoints = makeNamed<QLabel>(this, QStringLiteral("lblNoPoints"));
    placeTw(m_lblNoPoints, 2700, 1160, 7020, 495);
    m_lblNoPoints->setAlignment(Qt::AlignCenter);
    // Plain text shows a contact line as it is written, and with wrapping off fitFont shrinks a
    // long line instead of breaking it.
    for (QLabel* note : {m_lblNoClass, m_lblNoPoints}) {
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(false);
        setTextColor(note, QColor(190, 50, 50));
        note->hide();
    }

    // Tab order so far is class list, row 0's button, previous, next, filter box; CreateLessonRows
    // later puts rows 1 to 4 after row 0.
    nameForScreenReaders();
    setTabOrder(m_cmbClass, m_rows.front().lblGoSee);
    setTabOrder(m_rows.front().lblGoSee, m_cmdPrevious);
    setTabOrder(m_cmdPrevious, m_cmdNext);
    setTabOrder(m_cmdNext, m_chkShowOK);
    pageWithKeys();
}

// The captions are pictures; screen readers get their words. A row's watch button is named when
// the row is drawn, after its lesson.
void ClassPanel::nameForScreenReaders()
{
    setAccessibleName(QStringLiteral("選擇課程"));
    m_imgGroupName->setAccessibleName(QStringLiteral("班級"));
    m_cmbClass->setAccessibleName(QStringLiteral("班級"));
    m_imgWeekName->setAccessibleName(QStringLiteral("課程"));
    m_imgGoBig->setAccessibleName(QStringLiteral("補課"));
    m_cmdPrevious->setAccessibleName(QStringLiteral("上一頁"));
    m_cmdNext->setAccessibleName(QStringLiteral("下一頁"));
    m_imgShowOK->setAccessibleName(QStringLiteral("只顯示可補的課程"));
    m_imgShowOK->makeCompanionOf(m_chkShowOK);
    nameRowMarks(m_rows.front());
}

void ClassPanel::nameRowMarks(const LessonRow& row)
{
    row.lblGoSee->setAccessibleName(QStringLiteral("我要補課"));
    row.lblCannot->setAccessibleName(QStringLiteral("不可以上"));
    row.lblNotLack->setAccessibleName(QStringLiteral("沒有缺課"));
    row.lblNotUpload->setAccessibleName(QStringLiteral("尚未上傳"));
}

// PageUp and PageDown page the grid wherever the focus is in the window, while the panel shows
// and the paging buttons do. The keyboard goes on from the new page's first lesson (else the key's
// own button), not from a row or a list the student has paged away from.
void ClassPanel::pageWithKeys()
{
    // Builds one closure for each paging button, so the two shortcuts share the same steps.
    const auto page = [this](PictureButton* button) {
        return [this, button] {
            // A hidden button makes the key do nothing, so the key can never page past what the
            // buttons offer.
            if (!button->isVisible())
                return;
            button->click();
            // Focus goes to the first visible watch button in row order, which is the top lesson
            // of the new page.
            for (const LessonRow& row : m_rows) {
                if (row.lblGoSee->isVisible()) {
                    row.lblGoSee->setFocus(Qt::OtherFocusReason);
                    return;
                }
            }
            button->setFocus(Qt::OtherFocusReason);
        };
    };
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, page(m_cmdPrevious), Qt::WindowShortcut);
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, page(m_cmdNext), Qt::WindowShortcut);
}

void ClassPanel::setNoClassNote(const QString& text)
{
    showNote(m_lblNoClass, text);
}

void ClassPanel::setNoPointsNote(const QString& text)
{
    showNote(m_lblNoPoints, text);
}

void ClassPanel::showNote(QLabel* note, const QString& text)
{
    note->setText(text);
    // Line breaks become spaces for screen readers, so the two lines of noClassNote are read as
    // one sentence.
    note->setAccessibleName(QString(text).replace(u'\n', u' '));
    note->setVisible(!text.isEmpty());
    // Notes start at 14 points at the design's size and may go down to 8.4.
    if (!text.isEmpty())
        fitFont(note, 14);
}

void ClassPanel::setPageCaption(const QString& text)
{
    m_lblPages->setText(text);
    fitPageCaption();
}

void ClassPanel::fitPageCaption()
{
    fitFont(m_lblPages, m_pagesPoints);
}

// Steps down by a quarter point until the widest line fits the width and the line count times the
// line height fits the height. With points 14 it tries 14, 13.75 and so on down to 8.5; if nothing
// fits, the label keeps the last size tried, 8.5 times the scale.
void ClassPanel::fitFont(QLabel* label, double points)
{
    const double scale = designScaleOf(label);
    const QStringList lines = label->text().split(u'\n');
    QFont font = label->font();
    for (double size = points; size >= points * 0.6; size -= 0.25) {
        // Sizes are counted at the design's size and multiplied by the label's design scale, so
        // the same text fits the same way at any scale.
        font.setPointSizeF(size * scale);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : lines)
            widest = qMax(widest, metrics.horizontalAdvance(line));
        if (widest <= label->contentsRect().width() &&
            metrics.height() * static_cast<int>(lines.size()) <= label->contentsRect().height())
            break;
    }
    label->setFont(font);
}

LessonRow ClassPanel::makeRow0()
{
    LessonRow row;
    row.lblWeek = makeNamed<WeekLabel>(this, QStringLiteral("lblWeek_0"));
    placeTw(row.lblWeek, 840, 1800, 8655, 525);
    setTextColor(row.lblWeek, kRed);

    row.lblLine =
        makePicture(this, QStringLiteral("lblLine_0"), QStringLiteral("line.gif"), twRect(0, 2400, 12375, 75));

    row.lblGoSee = makeNamed<PictureButton>(this, QStringLiteral("lblGoSee_0"));
    placeTw(row.lblGoSee, 9940, 1840, 1620, 390);
    row.lblGoSee->setPicture(assetPicture(QStringLiteral("imgGoUp.gif")));
    setLinkCursor(row.lblGoSee);

    // The three status marks sit exactly on the watch button's place; each of them and the button
    // is shown or hidden on its own.
    const QRect markPlace = twRect(9940, 1840, 1620, 390);
    row.lblCannot = makePicture(this, QStringLiteral("lblCannot_0"), QStringLiteral("lblCannot.gif"), markPlace);
    row.lblNotLack = makePicture(this, QStringLiteral("lblNotLack_0"), QStringLiteral("lblNotLack.gif"), markPlace);
    row.lblNotUpload =
        makePicture(this, QStringLiteral("lblNotUpload_0"), QStringLiteral("lblNotUpload.gif"), markPlace);
    row.lblCannot->hide();
    row.lblNotLack->hide();
    row.lblNotUpload->hide();
    return row;
}

LessonRow ClassPanel::copyRow0(int index)
{
    const LessonRow& source = m_rows.front();
    LessonRow row;
    // Cast so the copy is made as a WeekLabel too. Font and palette are copied after it, because
    // copyPicture carries only alignment, place, pixmap and cursor, and the red text and any font
    // change live there.
    row.lblWeek = copyPicture(static_cast<const WeekLabel*>(source.lblWeek), QStringLiteral("lblWeek"), index);
    row.lblWeek->setFont(source.lblWeek->font());
    row.lblWeek->setPalette(source.lblWeek->palette());
    row.lblWeek->show();
    row.lblLine = copyPicture(source.lblLine, QStringLiteral("lblLine"), index);
    row.lblGoSee = copyPicture(source.lblGoSee, QStringLiteral("lblGoSee"), index);
    // The button's picture is set apart from the label pixmap copyPicture copied.
    row.lblGoSee->setPicture(source.lblGoSee->picture());
    row.lblNotLack = copyPicture(source.lblNotLack, QStringLiteral("lblNotLack"), index);
    row.lblCannot = copyPicture(source.lblCannot, QStringLiteral("lblCannot"), index);
    row.lblNotUpload = copyPicture(source.lblNotUpload, QStringLiteral("lblNotUpload"), index);
    return row;
}

// Each lambda captures its own index, so a click on row 3 emits lblGoSeeClicked(3); the mouse-down
// and mouse-up signals are relayed the same way.
void ClassPanel::wireRow(int index)
{
    PictureButton* button = m_rows.at(static_cast<std::size_t>(index)).lblGoSee;
    connect(button, &ClickLabel::clicked, this, [this, index] { emit lblGoSeeClicked(index); });
    connect(button, &ClickLabel::mouseDown, this, [this, index] { emit lblGoSeeMouseDown(index); });
    connect(button, &ClickLabel::mouseUp, this, [this, index] { emit lblGoSeeMouseUp(index); });
}

void ClassPanel::CreateLessonRows()
{
    // Starts at the rows that already exist, so only rows 1 to 4 are added the first time and a
    // second call adds none.
    for (int i = rowCount(); i < kRowCount; ++i) {
        m_rows.push_back(copyRow0(i));
        nameRowMarks(m_rows.back());
        wireRow(i);
        // Reading order: the rows' buttons one after another, then the paging buttons.
        setTabOrder(m_rows.at(static_cast<std::size_t>(i) - 1).lblGoSee, m_rows.back().lblGoSee);
    }
}

QString watchedMarkName(int row)
{
    return QStringLiteral("lblWatched%1").arg(row);
}

void ClassPanel::ClearLessonGrid()
{
    // Only the rows that exist are cleared; before CreateLessonRows that is row 0 alone.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const LessonRow& row = m_rows[i];
        // The played mark is made outside this panel and is found by name; a row with no mark is
        // skipped.
        if (auto* mark = findChild<QLabel*>(watchedMarkName(static_cast<int>(i))))
            mark->hide();
        row.lblWeek->setContentsMargins(0, 0, 0, 0); // the room a played mark took
        row.lblWeek->clear();
        row.lblLine->hide();
        row.lblGoSee->hide();
        row.lblCannot->hide();
        row.lblNotLack->hide();
        row.lblNotUpload->hide();
    }
}

} // namespace qk::ui
