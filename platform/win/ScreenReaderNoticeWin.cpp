/*
 * Raises a UI Automation notification for a window's screen reader, loading the automation
 * functions from UIAutomationCore.dll at run time. The first call resolves the exports once into a
 * shared table. Each call then checks for listeners, gets the window's host provider, wraps the
 * text and the activity in BSTRs, raises the event, and frees what it took.
 */
#include "platform/win/ScreenReaderNoticeWin.h"

#include <windows.h>

#include <oleauto.h>
#include <unknwn.h>

namespace qk::platform::win {

namespace {

// UI Automation's values (uiautomationcore.h), named here since older headers lack them.
constexpr int notificationKindOther = 4;
// Assertive notices use ImportantMostRecent, which lets a newer notice drop older ones; polite
// notices use All, so each one is spoken.
constexpr int processingImportantMostRecent = 1;
constexpr int processingAll = 2;

using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
using ClientsAreListening = BOOL(WINAPI*)();

struct Automation {
    HostProviderFromHwnd hostProvider = nullptr;
    RaiseNotificationEvent raiseNotification = nullptr;
    ClientsAreListening clientsAreListening = nullptr;
};

template <typename Function> Function resolve(HMODULE module, const char* name)
{
    // The cast goes through void* so that converting a generic function pointer draws no
    // function-cast warning.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Looked up once: the notification event came with Windows 10 1709, and an older system simply
// has no such export.
const Automation& automation()
{
    static const Automation found = [] {
        Automation a;
        // The library stays loaded for the life of the process; a missing library or export leaves
        // its pointer null.
        if (HMODULE core = LoadLibraryW(L"UIAutomationCore.dll")) {
            a.hostProvider = resolve<HostProviderFromHwnd>(core, "UiaHostProviderFromHwnd");
            a.raiseNotification = resolve<RaiseNotificationEvent>(core, "UiaRaiseNotificationEvent");
            a.clientsAreListening = resolve<ClientsAreListening>(core, "UiaClientsAreListening");
        }
        return a;
    }();
    return found;
}

} // namespace

bool raiseScreenReaderNotice(std::uintptr_t window, std::u16string_view text, bool assertive) noexcept
{
    const Automation& a = automation();
    if (a.hostProvider == nullptr || a.raiseNotification == nullptr || window == 0 || text.empty())
        return false;
    // Where UiaClientsAreListening is missing, the notice is raised anyway.
    if (a.clientsAreListening != nullptr && !a.clientsAreListening())
        return false;
    IUnknown* provider = nullptr;
    if (FAILED(a.hostProvider(reinterpret_cast<HWND>(window), &provider)) || provider == nullptr)
        return false;
    BSTR words = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
    // One activity per kind: a newer assertive notice replaces an older one still waiting.
    BSTR activity = SysAllocString(assertive ? L"QuenlorKelvane.assertive" : L"QuenlorKelvane.polite");
    const HRESULT result = a.raiseNotification(
        provider, notificationKindOther, assertive ? processingImportantMostRecent : processingAll, words, activity);
    SysFreeString(activity);
    SysFreeString(words);
    // Releases the provider reference that UiaHostProviderFromHwnd handed out.
    provider->Release();
    return SUCCEEDED(result);
}

} // namespace qk::platform::win
