#pragma once

#include "app/Deployment.h"
#include "app/Editions.h"

#include <QStringList>

namespace qk::platform {
class ProcessServices;
}

namespace qk {

// An installed program has no writable folder beside it; its settings live in the system's.
#ifdef Q_OS_WIN
inline const QString systemDeploymentPath;
#else
inline const QString systemDeploymentPath = QStringLiteral("/etc/quenlorkelvane/deployment.ini");
#endif

// Where settings may be, in the order they are looked for: $QK_DEPLOYMENT alone when set, otherwise
// deployment.ini beside the executable, then the system's file (when the system has one).
QStringList deploymentPlaces(const platform::ProcessServices& process,
                             const QString& systemPath = systemDeploymentPath);
// The first of those places that exists, or the first place when none does.
QString deploymentPath(const platform::ProcessServices& process, const QString& systemPath = systemDeploymentPath);

// Loads the settings from where they are; when none of the places exists, the message names them all.
Deployment loadDeployment(const platform::ProcessServices& process, const QString& systemPath = systemDeploymentPath);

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
