#pragma once

#include <curl/curl.h>

// libcurl and the two dozen libraries it pulls in are opened at the first request rather than when
// the program starts: the login window needs none of them, and loading them is a large share of the
// start-up time. The functions mirror libcurl's; when the library cannot be opened, initialisation
// fails, no handle is made and every other call reports CURLE_FAILED_INIT.
namespace qk::net::lazycurl {

CURLcode global_init(long flags);
CURL* easy_init();
void easy_cleanup(CURL* handle);
void easy_reset(CURL* handle);
CURLcode easy_perform(CURL* handle);
const char* easy_strerror(CURLcode code);
curl_slist* slist_append(curl_slist* list, const char* text);
void slist_free_all(curl_slist* list);

// Every option takes one value: a long, a pointer, a function pointer or, for the options named
// *_LARGE, a curl_off_t (a long on Linux, but wider than Windows' 32-bit long, hence its own name).
CURLcode easy_setopt(CURL* handle, CURLoption option, long value);
CURLcode easy_setopt_large(CURL* handle, CURLoption option, curl_off_t value);
CURLcode easy_setopt(CURL* handle, CURLoption option, const void* value);
template <class R, class... A> CURLcode easy_setopt(CURL* handle, CURLoption option, R (*function)(A...))
{
    return easy_setopt(handle, option, reinterpret_cast<const void*>(function));
}
// Every piece of information is written through one pointer.
CURLcode easy_getinfo(CURL* handle, CURLINFO info, void* out);

} // namespace qk::net::lazycurl
