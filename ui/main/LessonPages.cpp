/*
 * Widget-free rules behind the lesson grid: page counts and record indexes for five-row pages, the
 * page caption, and the status test that cuts the shown list. markFor maps a record's status to
 * what its row shows. A title's point size follows its Big5 byte length.
 */
#include "ui/main/LessonPages.h"

#include "platform/Big5.h"

namespace qk::ui::lessons {

int pageCount(qsizetype records)
{
    // Examples: 0 records give (-1)/5 + 1 = 1 page, 5 records give 1 page and 6 records give 2
    // pages.
    return static_cast<int>((records - 1) / kRowsPerPage + 1);
}

qsizetype recordIndex(int page, int row)
{
    // Page 2, row 3 is index 1 * 5 + 3 = 8.
    return qsizetype{page - 1} * kRowsPerPage + row;
}

QString pageCaption(int page, int count)
{
    return u"第" + QString::number(page) + u"頁，共" + QString::number(count) + u"頁";
}

bool canBeMadeUp(const QString& record)
{
    // Only the status field is needed, so skip splitting the whole record.
    qsizetype start = 0;
    // Skips kStatusField commas. For "w,c,m,2,x", start lands after the third comma and the status
    // read is "2".
    for (int field = 0; field < kStatusField; ++field) {
        start = record.indexOf(u',', start);
        if (start < 0)
            return false;
        ++start;
    }
    qsizetype end = record.indexOf(u',', start);
    // A status in the last field runs to the end of the record.
    if (end < 0)
        end = record.size();
    const QStringView status = QStringView(record).mid(start, end - start);
    return status == u"2" || status == u"3" || status == u"5";
}

QStringList shownLessons(const QStringList& lessons, bool onlyToMakeUp)
{
    if (!onlyToMakeUp)
        return lessons;
    QStringList shown;
    for (const QString& record : lessons) {
        if (canBeMadeUp(record))
            shown.append(record);
    }
    return shown;
}

RowMark markFor(const QString& status)
{
    if (status == u"1")
        return RowMark::Cannot;
    if (status == u"4")
        return RowMark::NotLack;
    if (status == u"6")
        return RowMark::NotUpload;
    // Any other status, an empty one included, gets the watch button.
    return RowMark::GoSee;
}

qsizetype big5Length(const QString& text)
{
    return platform::big5Bytes(text).size();
}

int titlePointSize(const QString& title)
{
    const qsizetype bytes = big5Length(title);
    if (bytes <= 38)
        return 20;
    if (bytes <= 110)
        return 14;
    return 10;
}

} // namespace qk::ui::lessons
