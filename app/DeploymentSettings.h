#pragma once

#include "app/Deployment.h"
#include "app/Editions.h"

namespace qk::platform {
class ProcessServices;
}

namespace qk {

// Where the settings are: $QK_DEPLOYMENT when set, otherwise deployment.ini beside the executable.
QString deploymentPath(const platform::ProcessServices& process);

// Reads and checks the settings. A missing file, a missing secret or a value of the wrong form throws
// qk::Error naming the file, the key and the expected form; the value itself never appears anywhere.
// Hosts may be missing or empty: the edition's compiled defaults stand. The player download page is
// required: a full https address is kept as written, a bare host becomes that host's download page.
Deployment loadDeployment(const QString& path);
Deployment parseDeployment(const QByteArray& iniText, const QString& pathForMessages);

// The deployment's hosts over the edition's defaults: school replaces this build's school server,
// media replaces the media server.
Edition applyDeployment(Edition edition, const Deployment& deployment);

} // namespace qk
