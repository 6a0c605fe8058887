#pragma once

#include <QString>
#include <QStringList>

namespace qk::platform {

class ProcessServices {
public:
    virtual ~ProcessServices() = default;
    // File name of the running executable without folder and without extension.
    virtual QString programName() const = 0;
    // Folder of the running executable, without a trailing separator.
    virtual QString programFolder() const = 0;
    // Everything after the program on the command line, as one text ("" when there is none).
    virtual QString commandLine() const = 0;
    // Copies a file over another, replacing it; false when the copy did not happen.
    virtual bool copyFile(const QString& from, const QString& to) = 0;
    // Starts a program minimised without waiting for it; false when it could not be started.
    virtual bool startDetachedMinimized(const QString& program, const QStringList& arguments) = 0;
    // Ends the process at once: no window is unloaded, no handler runs.
    [[noreturn]] virtual void endProcessNow(int exitCode) = 0;
    // Value of an environment variable, empty when unset.
    virtual QString environmentVariable(const QString& name) const = 0;
};

} // namespace qk::platform
