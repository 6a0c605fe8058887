#pragma once

#include <QString>

namespace qk {

// The schools with a background of their own; every other school has the common one.
enum class EditionSkin { L001, L028, L033, Common };

// What a customer code selects from the compiled-in edition table. Every per-school difference in
// behaviour is a field here, so that nothing outside the table compares customer codes.
struct Edition {
    QString serverHost;
    int snLength = 6;
    bool showFilter = true;
    QString title;      // main window title, "(班內版)" already appended for the in-class edition
    QString statusLine; // lblStatusName
    QString contactLine;
    QString mediaHost;
    EditionSkin skin = EditionSkin::Common;
    bool surveyAtClose = false;      // the satisfaction survey is offered when the program closes
    bool correctionLogin = false;    // an unknown student number is tried on the correction login
    bool mkvFallback = false;        // a missing ".mp4" disk is looked for as ".mkv"
    int mediaPlayerStartSeconds = 0; // where a never-opened part starts in the Media Player
    int flashStartSeconds = 0;       // and in the second player
};

Edition editionFor(const QString& custCode, bool inClassEdition);

} // namespace qk
