/*
 * Checks the pure lesson-list helpers: how many pages a record count fills, which point size a
 * title gets from its Big5 byte length, that measuring one broken title leaves nothing behind for
 * the next, which record statuses can be made up, and the mark and caption each row and page gets.
 * Each test runs a table of cases and puts the failing input in its message.
 */
#include "ui/main/LessonPages.h"

#include <gtest/gtest.h>

namespace qk::test {
namespace {

using namespace ui::lessons;

TEST(LessonPagesTest, PageCountCutsFiveRecordsAPageAndNeverGivesZero)
{
    // Five records a page, rounded up, and zero records is still one page: 6 records give 2 pages,
    // 11 give 3, 10001 give 2001.
    const struct {
        qsizetype records;
        int pages;
    } cases[] = {{0, 1}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {10000, 2000}, {10001, 2001}};
    for (const auto& c : cases)
        EXPECT_EQ(pageCount(c.records), c.pages) << c.records << " records";
}

TEST(LessonPagesTest, TitleSizeFollowsBig5ByteLength)
{
    // A CJK character counts two Big5 bytes, so 19 of them measure 38 bytes and 20 measure 40.
    const QString character = QStringLiteral("課");
    // The large size 20 holds titles of up to 38 bytes, size 14 covers 40 through 110 bytes, and
    // size 10 starts at 112. The mixed rows pin the edge: 18 characters plus two letters are 38
    // bytes and stay large, plus three letters are 39 and drop to 14.
    const struct {
        QString title;
        qsizetype bytes;
        int points;
    } cases[] = {
        {QString(), 0, 20},
        {character.repeated(19), 38, 20},
        {character.repeated(20), 40, 14},
        {character.repeated(55), 110, 14},
        {character.repeated(56), 112, 10},
        // ASCII counts one byte a character: 38 letters still fit the large size, 39 do not.
        {QString(38, u'a'), 38, 20},
        {QStringLiteral("中文abc"), 7, 20},
        {character.repeated(18) + QStringLiteral("ab"), 38, 20},
        {character.repeated(18) + QStringLiteral("abc"), 39, 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(big5Length(c.title), c.bytes) << c.title.toStdString();
        EXPECT_EQ(titlePointSize(c.title), c.points) << c.title.toStdString();
    }
}

TEST(LessonPagesTest, NothingOfOneTitleCarriesOverToTheNextMeasure)
{
    // A title cut inside a character (a lone lead surrogate, a trailing lone trail surrogate)
    // must not change how the next title is measured.
    const QChar lead(char16_t(0xD840));
    const QChar trail(char16_t(0xDC00));
    for (const QString& broken : {QString(QStringLiteral("中") + lead), QString(trail), QString(lead)}) {
        // The broken title's result is dropped. Only its effect on the next two measures is
        // checked: a well-formed title must still be 7 bytes, and a lone trail surrogate followed
        // by two letters must be exactly two bytes more than the lone trail by itself.
        big5Length(broken);
        EXPECT_EQ(big5Length(QStringLiteral("中文abc")), 7);
        EXPECT_EQ(big5Length(QString(trail) + QStringLiteral("ab")), big5Length(QString(trail)) + 2);
    }
}

TEST(LessonPagesTest, OnlyStatusesTwoThreeAndFiveCanBeMadeUp)
{
    // The status is the fourth comma-separated field and must equal 2, 3 or 5 exactly. Fields
    // after it are ignored, while a leading space, a two-digit value, an empty field or a missing
    // field all fail.
    const struct {
        QString record;
        bool canBeMadeUp;
    } cases[] = {
        {QStringLiteral("w,c,m,2"), true},   {QStringLiteral("w,c,m,3,extra,fields"), true},
        {QStringLiteral("w,c,m,5"), true},   {QStringLiteral("w,c,m,1"), false},
        {QStringLiteral("w,c,m,4"), false},  {QStringLiteral("w,c,m,6"), false},
        {QStringLiteral("w,c,m,0"), false},  {QStringLiteral("w,c,m,22"), false},
        {QStringLiteral("w,c,m, 2"), false}, {QStringLiteral("w,c,m,"), false},
        {QStringLiteral("w,c,2"), false}, // no status field at all
        {QStringLiteral("2"), false},        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(canBeMadeUp(c.record), c.canBeMadeUp) << c.record.toStdString();
}

TEST(LessonPagesTest, MarksAndCaption)
{
    EXPECT_EQ(markFor(QStringLiteral("1")), RowMark::Cannot);
    EXPECT_EQ(markFor(QStringLiteral("4")), RowMark::NotLack);
    EXPECT_EQ(markFor(QStringLiteral("6")), RowMark::NotUpload);
    // Only statuses 1, 4 and 6 get marks of their own. Every other value, including the empty
    // string and a zero-padded one, falls back to GoSee.
    for (const char16_t* other : {u"0", u"2", u"3", u"5", u"7", u"", u"01"})
        EXPECT_EQ(markFor(QString::fromUtf16(other)), RowMark::GoSee);
    // The current page comes first and the total second.
    EXPECT_EQ(pageCaption(2, 3), QStringLiteral("第2頁，共3頁"));
}

} // namespace
} // namespace qk::test
