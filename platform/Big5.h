#pragma once

#include <QByteArray>
#include <QString>

namespace qk::platform {

// The school's servers and the grid's title sizes count text in the Traditional Chinese ANSI code
// page (950: Big5 with the Windows additions). Windows converts with the system's code page; elsewhere
// Qt's converter does, which only Qt builds with ICU have. Without either the digests of non-ASCII
// passwords and the titles' sizes would be silently wrong, so the program refuses to start instead.

// Whether this build can write that code page.
bool big5Available();

// Throws qk::Error with the start-up message when `available` is false.
void requireBig5(bool available = big5Available());

// The text in that code page, one "?" for each character that has no form in it (a character outside
// the basic plane counts once). Throws qk::Error when the code page is not available.
QByteArray big5Bytes(const QString& text);

// Text in that code page (a server's reply). A lead byte without a valid trail (cut at the end, or
// followed by a byte that cannot end a character) becomes one replacement character and takes
// nothing else with it. Throws qk::Error when the code page is not available.
QString big5Text(const QByteArray& bytes);

} // namespace qk::platform
