#pragma once

#include "app/Editions.h"
#include "app/Session.h"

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
    // This build's school, as the edition table and the deployment's settings make it.
    Edition edition;
    // The student signed in: classes, points, the opened lesson, the pending end record.
    Session session;
};

} // namespace qk
