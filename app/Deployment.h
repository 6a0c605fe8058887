#pragma once

#include <QString>

namespace qk {

// Per-deployment values read once at start: server hosts and the keys shared with the servers.
// Empty host values mean "use the edition's compiled default".
struct Deployment {
    QString schoolHost;         // [servers] school
    QString mediaHost;          // [servers] media
    QString supportFtpHost;     // [servers] support_ftp
    QString playerDownloadPage; // [servers] player_download_page, always a full https address
    QString passwordSalt;       // [secrets] password_salt, 8 decimal digits
    QString tokenWord;          // [secrets] token_word, 8 ASCII letters
    QString surveySalt;         // [secrets] survey_salt, 8 decimal digits
    QString playbackToken1;     // [secrets] playback_token_1, 4 decimal digits
    QString playbackToken2;     // [secrets] playback_token_2, 4 decimal digits
};

} // namespace qk
