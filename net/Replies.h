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

// Whether a reply text is a number, the way the servers write counts and flags and the way the
// school's Windows pages have always been read: optional blanks around (space, tab, CR, LF; pages
// often end their reply with a line break), an optional "+" or "-", decimal digits with an optional
// decimal point, an optional exponent ("e" or "E", optional sign, digits): "5", " 5 ", "+5", "5.0",
// ".5", "1e1". Its value is the integer part, which must lie in int range.
// Does not count: the empty text, blanks only, a point or sign alone, thousands separators,
// hexadecimal, full-width digits, and anything else around the number.
bool IsNumeric(const QString& text);
// The integer part (towards zero) of a text that IsNumeric accepts; nothing otherwise.
std::optional<int> ReplyInteger(const QString& text);

} // namespace qk::net
