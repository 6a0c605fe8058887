/*
 * Wraps libcurl in plain functions that open the library through QLibrary on first use. The first
 * call of any wrapper runs api(), which loads the library once, looks up ten entry points and
 * records whether all of them were found. Every later call reuses that table. The wrappers that
 * create something or report an error test the completeness flag, the two release functions test
 * for null, and the rest call straight through.
 */
#include "net/LazyCurl.h"

#include <QLibrary>
#include <QStringList>

namespace qk::net::lazycurl {

namespace {
// Entry points looked up by name. complete is true only when all ten resolved, and each guarded
// wrapper tests it before using any pointer.
struct Api {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    void (*easyReset)(CURL*) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    bool complete = false;
};

// Casts the untyped address QLibrary returns to the field's pointer type. A missing symbol leaves
// the field null.
template <class F> void resolve(QLibrary& library, const char* name, F& function)
{
    function = reinterpret_cast<F>(library.resolve(name));
}

// The library's file name differs per system and per build of curl; the first that loads is used.
bool loadCurl(QLibrary& library)
{
    const QStringList candidates = {QStringLiteral("curl"), QStringLiteral("libcurl"), QStringLiteral("libcurl-4"),
                                    QStringLiteral("libcurl-x64")};
    // Resolving every symbol at load time makes a library with unresolvable dependencies fail here
    // rather than later, inside a call.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    // With version 4 this asks for the versioned file name. If that fails, each candidate is tried
    // again without a version, in list order.
    library.setFileNameAndVersion(candidates.first(), 4); // libcurl.so.4 on Linux
    if (library.load())
        return true;
    for (const QString& name : candidates) {
        library.setFileName(name);
        if (library.load())
            return true;
    }
    return false;
}

// Handles and lists exist only when the library loaded, so the calls that take one need no check.
const Api& api()
{
    // Built once, on the first call from any thread, by a static local's initialiser. A failed
    // load is also remembered, so later calls do not retry it.
    static const Api loaded = [] {
        Api a;
        // Kept loaded for the rest of the run; the handles it gives out outlive any caller.
        static QLibrary library;
        if (!loadCurl(library))
            return a;
        resolve(library, "curl_global_init", a.globalInit);
        resolve(library, "curl_easy_init", a.easyInit);
        resolve(library, "curl_easy_cleanup", a.easyCleanup);
        resolve(library, "curl_easy_reset", a.easyReset);
        resolve(library, "curl_easy_perform", a.easyPerform);
        resolve(library, "curl_easy_strerror", a.easyStrerror);
        resolve(library, "curl_slist_append", a.slistAppend);
        resolve(library, "curl_slist_free_all", a.slistFreeAll);
        resolve(library, "curl_easy_setopt", a.easySetopt);
        resolve(library, "curl_easy_getinfo", a.easyGetinfo);
        // A library that loads but lacks any one of the ten functions counts as not loaded, so
        // callers never meet a half-filled table.
        a.complete = a.globalInit && a.easyInit && a.easyCleanup && a.easyReset && a.easyPerform && a.easyStrerror &&
                     a.slistAppend && a.slistFreeAll && a.easySetopt && a.easyGetinfo;
        return a;
    }();
    return loaded;
}
} // namespace

CURLcode global_init(long flags)
{
    // Without the library this reports CURLE_FAILED_INIT, which is how a caller first learns that
    // no transfer can happen.
    return api().complete ? api().globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* easy_init()
{
    return api().complete ? api().easyInit() : nullptr;
}

// Null is accepted, so a handle that easy_init never made can be cleaned up unconditionally.
void easy_cleanup(CURL* handle)
{
    if (handle)
        api().easyCleanup(handle);
}

void easy_reset(CURL* handle)
{
    api().easyReset(handle);
}

CURLcode easy_perform(CURL* handle)
{
    return api().easyPerform(handle);
}

const char* easy_strerror(CURLcode code)
{
    // A fixed message stands in for curl's own text when the table is incomplete, so a caller can
    // always print the result.
    return api().complete ? api().easyStrerror(code) : "libcurl could not be loaded";
}

curl_slist* slist_append(curl_slist* list, const char* text)
{
    return api().complete ? api().slistAppend(list, text) : nullptr;
}

void slist_free_all(curl_slist* list)
{
    if (list)
        api().slistFreeAll(list);
}

CURLcode easy_setopt(CURL* handle, CURLoption option, long value)
{
    return api().easySetopt(handle, option, value);
}

CURLcode easy_setopt_large(CURL* handle, CURLoption option, curl_off_t value)
{
    // The value travels through the variadic call as a curl_off_t, so curl reads the full width
    // the *_LARGE options expect.
    return api().easySetopt(handle, option, value);
}

CURLcode easy_setopt(CURL* handle, CURLoption option, const void* value)
{
    return api().easySetopt(handle, option, value);
}

CURLcode easy_getinfo(CURL* handle, CURLINFO info, void* out)
{
    return api().easyGetinfo(handle, info, out);
}

} // namespace qk::net::lazycurl
