#pragma once

#include "platform/ProcessServices.h"

#include <QList>
#include <QMap>

namespace qk::test {

// Thrown by FakeProcessServices::endProcessNow instead of ending the test binary. Deliberately not a
// std::exception, so production handlers that catch qk::Error or std::exception let it through.
struct ProcessEnded {
    int exitCode = 0;
};

// The running process as a test wants it. Names, folder, command line and environment are plain
// fields; copies and starts are recorded. Copies answer the scripted results in order, then
// `copyFallback`; with useRealCopy they really copy (platform::replaceFile) and answer its result.
class FakeProcessServices final : public platform::ProcessServices {
public:
    struct Copy {
        QString from, to;
        bool result;
    };
    struct Start {
        QString program;
        QStringList arguments;
    };

    QString name = QStringLiteral("QuenlorKelvane");
    QString folder = QStringLiteral("/opt/quenlorkelvane");
    QString arguments;
    QMap<QString, QString> environment;
    QList<bool> copyResults;
    bool copyFallback = true;
    bool useRealCopy = false;
    bool startResult = true;

    QString programName() const override { return name; }
    QString programFolder() const override { return folder; }
    QString commandLine() const override { return arguments; }
    bool copyFile(const QString& from, const QString& to) override;
    bool startDetachedMinimized(const QString& program, const QStringList& args) override;
    [[noreturn]] void endProcessNow(int exitCode) override;
    QString environmentVariable(const QString& variable) const override { return environment.value(variable); }

    const QList<Copy>& copies() const { return m_copies; }
    const QList<Start>& starts() const { return m_starts; }
    int ends() const { return m_ends; }

private:
    QList<Copy> m_copies;
    QList<Start> m_starts;
    int m_ends = 0;
};

} // namespace qk::test
