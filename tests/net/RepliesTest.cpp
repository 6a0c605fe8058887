/*
 * Tests the helpers that take a server reply apart. SplitRecords splits only on the exact "<br/>"
 * marker and drops empty pieces. SplitFields splits on commas and keeps empty fields in position.
 * ReplyInteger parses a decimal number into an int, and IsNumeric must be true exactly when
 * ReplyInteger yields a value.
 */
#include "net/Replies.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

using namespace qk::net;

namespace {

// Decodes each literal as UTF-8, so Chinese expected values match the inputs, which are decoded
// the same way.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

TEST(Replies, SplitRecordsKeepsNonEmptyPiecesInOrder)
{
    // An empty reply, or one holding only the marker, gives no records at all rather than one
    // empty record.
    const std::pair<const char*, QStringList> cases[] = {
        {"", {}},
        {"<br/>", {}},
        {"A,1", list({"A,1"})},
        {"A,1<br/>B,2<br/>", list({"A,1", "B,2"})},
        {"<br/>A<br/><br/>B", list({"A", "B"})},
        // Only the exact marker separates; other spellings stay inside the record.
        {"A<BR/>B<br>C<br />D", list({"A<BR/>B<br>C<br />D"})},
        {"第一週,1<br/>第二週,2", list({"第一週,1", "第二週,2"})},
    };
    for (const auto& [reply, expected] : cases)
        EXPECT_EQ(SplitRecords(QString::fromUtf8(reply)), expected) << reply;
}

TEST(Replies, SplitFieldsKeepsEmptyFieldsInPlace)
{
    EXPECT_EQ(SplitFields(QStringLiteral("12345,,3")), list({"12345", "", "3"}));
    // A trailing comma yields a trailing empty field, and semicolons do not separate fields.
    EXPECT_EQ(SplitFields(QStringLiteral("G;C;F,name,")), list({"G;C;F", "name", ""}));
    // Unlike SplitRecords, a null text still gives one empty field.
    EXPECT_EQ(SplitFields(QString()), list({""}));
}

TEST(Replies, IsNumericAcceptsDecimalNumbersAndGivesTheirIntegerPart)
{
    // Surrounding whitespace, a sign, a decimal point and an exponent are accepted, and the value
    // is truncated toward zero ("-1.9" gives -1). It must fit an int: "2147483647.999" truncates
    // to the maximum, but "2.147483648e9" is 2147483648, one too many. A zero mantissa with a huge
    // exponent still gives 0.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"-1", -1},
        {"+7", 7},
        {"0", 0},
        {"007", 7},
        {"1\r\n", 1},
        {"\t3\n", 3},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"none", std::nullopt},
        {"1 2", std::nullopt},
        {"5.0", 5},
        {" 5.0 ", 5},
        {"1.5", 1},
        {"-1.9", -1},
        {"-0.5", 0},
        {".5", 0},
        {"7.", 7},
        {"1e1", 10},
        {"1E3", 1000},
        {"+2.5e+1", 25},
        {"125e-1", 12},
        {"1e-99999999999", 0},
        {"0.000000000000000000000000000012e31", 120},
        {"2147483647.999", 2147483647},
        {"-2147483648.5", -2147483647 - 1},
        {"2.147483648e9", std::nullopt},
        {"1e10", std::nullopt},
        {"1e99999999999", std::nullopt},
        {"0e99999999999", 0},
        {".", std::nullopt},
        {"+.", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1. 5", std::nullopt},
        {"- 5", std::nullopt},
        {"5d0", std::nullopt},
        {"Infinity", std::nullopt},
        {"NaN", std::nullopt},
        {"1,000", std::nullopt},
        {"&H10", std::nullopt},
        {"12abc", std::nullopt},
        {"\xef\xbc\x91", std::nullopt}, // full-width 1
        {"<html>500</html>", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const QString reply = QString::fromUtf8(text);
        // Both checks run on every case, so the two functions cannot disagree about what counts as
        // a number.
        EXPECT_EQ(ReplyInteger(reply), expected) << '"' << text << '"';
        EXPECT_EQ(IsNumeric(reply), expected.has_value()) << '"' << text << '"';
    }
}

} // namespace
