#pragma once

#include <QString>

namespace qk {

// What a customer code selects from the compiled-in edition table.
struct Edition {
    QString serverHost;
    int snLength = 6;
    bool showFilter = true;
    QString title;       // main window title, "(班內版)" already appended for the in-class edition
    QString statusLine;  // lblStatusName
    QString contactLine;
    QString mediaHost;
};

Edition editionFor(const QString& custCode, bool inClassEdition);

} // namespace qk
