#pragma once

#include <QString>

namespace qk {

// The values every window shares for one run; nothing here outlives the process.
struct AppState {
    QString stuSN;
    QString stuName;
    bool inClassEdition = false;
    QString custCode;
    bool useServer = false;
    QString serverHost;
    QString webCustNo;
    int snLength = 0;
};

} // namespace qk
