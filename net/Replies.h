#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Reading the servers' plain-text replies: records separated by "<br/>", fields by ",".
namespace qk::net {

// The reply's records in order; empty pieces (a trailing "<br/>", an empty reply) are dropped.
QStringList SplitRecords(const QString& reply);
// A record's fields in order, empty ones kept, so field positions stay where the server put them.
QStringList SplitFields(const QString& record);

// Whether a reply text is a whole number, the way the servers write counts and flags.
// Counts: ASCII digits with an optional leading "+" or "-", surrounded by optional blanks
// (space, tab, CR, LF; pages often end their reply with a line break), in int range.
// Does not count: the empty text, blanks only, fractions ("1.5"), exponents, thousands
// separators, hexadecimal, full-width digits, and anything else around the digits.
bool IsNumeric(const QString& text);
// The value of a text that IsNumeric accepts; nothing otherwise.
std::optional<int> ReplyInteger(const QString& text);

} // namespace qk::net
