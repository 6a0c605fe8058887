#pragma once

#include <QLibrary>
#include <QStringList>
#include <memory>

namespace qk::platform {

// A library loaded at run time (dlopen, LoadLibrary on Windows), so that a missing optional
// component is a condition the program reports, not a failure to start.
class SharedLibrary final {
public:
    // Loads the first of `names` that loads. Throws qk::Error naming what could not be loaded.
    static std::unique_ptr<SharedLibrary> load(const QStringList& names);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The symbol's address, or nullptr when the library has no such symbol.
    void* resolve(const char* symbol);
    QString fileName() const { return m_library.fileName(); }

private:
    explicit SharedLibrary(const QString& name)
        : m_library(name)
    {
    }
    QLibrary m_library;
};

} // namespace qk::platform
