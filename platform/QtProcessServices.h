/*
 * Declares the Qt-backed process services; every member overrides the interface, and copying is
 * deleted.
 */
#pragma once

#include "platform/ProcessServices.h"

namespace qk::platform {

// The running process as QCoreApplication and QProcess see it; needs a QCoreApplication.
class QtProcessServices final : public ProcessServices {
public:
    QtProcessServices() = default;
    QtProcessServices(const QtProcessServices&) = delete;
    QtProcessServices& operator=(const QtProcessServices&) = delete;

    QString programName() const override;
    QString programFolder() const override;
    QString commandLine() const override;
    bool copyFile(const QString& from, const QString& to) override;
    bool startDetachedMinimized(const QString& program, const QStringList& arguments) override;
    // Repeating [[noreturn]] here tells callers of the concrete type as well that control never
    // returns.
    [[noreturn]] void endProcessNow(int exitCode) override;
    QString environmentVariable(const QString& name) const override;
};

} // namespace qk::platform
