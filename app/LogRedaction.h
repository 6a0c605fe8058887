#pragma once

#include <QString>
#include <QStringList>

namespace qk::logging {

// What a log line or a report may not carry, replaced by "***": the values of the password, token
// and signing parameters of every address (StuPass=, Token=, token=, a key= that is no plain request
// number), any 32-hex-digit digest, and each of the known secret values given (the deployment's keys,
// the password values requests carried) wherever it stands as a word of its own. Everything else is
// kept as it was, so a support reader still sees which page, which file and which outcome.
QString redactSecrets(const QString& text, const QStringList& knownSecrets = {});

// The values an address carries that redactSecrets hides, for the list of known secrets: a secret
// sent once may later turn up elsewhere, in a player's words for instance.
QStringList secretsInAddress(const QString& address);

} // namespace qk::logging
