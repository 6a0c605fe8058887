/*
 * Implements ProcessServices with QCoreApplication for the program's name, folder and arguments,
 * QProcess for detached starts, replaceFile for copies and the C runtime for the abrupt exit. The
 * methods keep no state between calls, so they can be called in any order once a QCoreApplication
 * exists.
 */
#include "platform/QtProcessServices.h"

#include "platform/FileReplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qk::platform {

QString QtProcessServices::programName() const
{
    // completeBaseName drops only the last suffix: "/opt/qk/quenlor.bin.exe" gives "quenlor.bin".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString QtProcessServices::programFolder() const
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString QtProcessServices::commandLine() const
{
    QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program itself; the check keeps an empty list from failing here.
    // Joining with single spaces loses argument boundaries: {"a b", "c"} gives "a b c".
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments.join(u' ');
}

bool QtProcessServices::copyFile(const QString& from, const QString& to)
{
    return replaceFile(from, to);
}

bool QtProcessServices::startDetachedMinimized(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
#ifdef Q_OS_WIN
    // Minimised with focus, as the installer's restart has always been.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
    });
#endif
    // The local QProcess may be destroyed as soon as this returns without affecting the started
    // program; false means it could not be launched.
    return process.startDetached();
}

void QtProcessServices::endProcessNow(int exitCode)
{
    // No destructors, no atexit handlers, no window unloads: only buffered output is kept.
    std::fflush(nullptr);
    // _Exit runs no atexit handlers and no static destructors, so the fflush above is what writes
    // out pending C stream output.
    std::_Exit(exitCode);
}

QString QtProcessServices::environmentVariable(const QString& name) const
{
    return QProcessEnvironment::systemEnvironment().value(name);
}

} // namespace qk::platform
