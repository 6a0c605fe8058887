#pragma once

#include <QString>
#include <QStringList>

// The lesson grid's arithmetic and rules, without widgets. A lesson record is one line of
// ","-separated fields: week (the title), classId, movieId, status, and possibly more.
namespace qk::ui::lessons {

inline constexpr int kRowsPerPage = 5;
inline constexpr int kStatusField = 3;
inline constexpr int kRecordFields = 4;

// What a drawn row shows at its right end.
enum class RowMark { GoSee, Cannot, NotLack, NotUpload };

// (n - 1) / 5 + 1, truncating toward zero: an empty list still has one page.
int pageCount(qsizetype records);
// The shown-list index of row `row` of page `page` (pages from 1); negative for pages below 1.
qsizetype recordIndex(int page, int row);
// "第N頁，共M頁".
QString pageCaption(int page, int count);

// Statuses "2", "3" and "5" are the lessons that can still be made up. A record too short to
// carry a status is not one of them.
bool canBeMadeUp(const QString& record);
// The shown list: the whole lesson list, or only the lessons that can be made up, in order.
QStringList shownLessons(const QStringList& lessons, bool onlyToMakeUp);

RowMark markFor(const QString& status);

// Point size of a row's title from its length in the Traditional Chinese ANSI code page (Big5):
// up to 38 bytes 20 pt, up to 110 bytes 14 pt, longer 10 pt.
int titlePointSize(const QString& title);
qsizetype big5Length(const QString& text);

} // namespace qk::ui::lessons
