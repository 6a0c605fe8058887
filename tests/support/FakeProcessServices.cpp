/*
 * Implements the fake's recording: each copy logs a real copy, the next scripted result or the
 * fallback, and ending the process throws ProcessEnded.
 */
#include "support/FakeProcessServices.h"

#include "platform/FileReplace.h"

namespace qk::test {

bool FakeProcessServices::copyFile(const QString& from, const QString& to)
{
    // With useRealCopy set, copyResults is left unconsumed.
    bool result = copyFallback;
    if (useRealCopy)
        result = platform::replaceFile(from, to);
    else if (!copyResults.isEmpty())
        result = copyResults.takeFirst();
    m_copies.append({from, to, result});
    return result;
}

bool FakeProcessServices::startDetachedMinimized(const QString& program, const QStringList& args)
{
    m_starts.append({program, args});
    return startResult;
}

void FakeProcessServices::endProcessNow(int exitCode)
{
    ++m_ends;
    // Throwing keeps the [[noreturn]] promise without exiting the test binary.
    throw ProcessEnded{exitCode};
}

} // namespace qk::test
