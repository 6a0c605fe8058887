/*
 * Tries each candidate name in turn and keeps the first library that loads; if none loads it
 * throws an Error listing every name and the first failure's reason.
 */
#include "platform/SharedLibrary.h"

#include "platform/Error.h"

namespace qk::platform {

std::unique_ptr<SharedLibrary> SharedLibrary::load(const QStringList& names)
{
    QString reason;
    for (const QString& name : names) {
        std::unique_ptr<SharedLibrary> library(new SharedLibrary(name));
        if (library->m_library.load())
            return library;
        // Only the first reason is kept: with {"a", "b"} both missing, the message carries a's
        // error, not b's.
        if (reason.isEmpty())
            reason = library->m_library.errorString();
    }
    throw Error(QStringLiteral(u"無法載入播放元件 ") + names.join(QStringLiteral(", ")) +
                (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')'));
}

SharedLibrary::~SharedLibrary()
{
    // Unloading libraries that started threads is unsafe; the process keeps it until it ends.
}

void* SharedLibrary::resolve(const char* symbol)
{
    return reinterpret_cast<void*>(m_library.resolve(symbol));
}

} // namespace qk::platform
