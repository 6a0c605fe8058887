#pragma once

#include "app/Deployment.h"

namespace qk::demo {

// The same deployment file the client reads; the demo takes the shared secrets from it.
// Throws qk::Error naming the file, the key and the expected form (never a value).
Deployment loadDeployment(const QString& path);

// Writes a copy of the deployment file whose school and media servers are the demo's ports,
// so a client started with it talks to this demo server.
void writeDeploymentFor(const QString& sourcePath, const QString& targetPath, quint16 schoolPort, quint16 mediaPort);

} // namespace qk::demo
