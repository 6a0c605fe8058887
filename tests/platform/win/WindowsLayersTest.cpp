// The Qt-free Windows layers, run on Windows or under Wine: built with the Windows toolchain alone,
// so a plain table runner stands in for the test framework. Exits non-zero on the first group that
// fails and prints every failed case.
#include "../Big5Cases.h"
#include "platform/win/CodePage950.h"
#include "platform/win/Win32WindowList.h"
#include "platform/win/WindowsVersionWin.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void check(bool ok, const char* group, const std::string& detail)
{
    if (!ok) {
        ++failures;
        std::printf("FAILED %s: %s\n", group, detail.c_str());
    }
}

std::string hex(std::string_view bytes)
{
    std::string out;
    char piece[4];
    for (unsigned char b : bytes) {
        std::snprintf(piece, sizeof piece, "%02x ", b);
        out += piece;
    }
    return out;
}

void codePage950MatchesTheTable()
{
    for (const auto& c : qk::test::big5Cases) {
        const std::string bytes = qk::platform::win::codePage950(c.text);
        check(bytes == c.bytes, "code page 950", std::string(c.what) + ": got " + hex(bytes) + "want " + hex(c.bytes));
    }
}

void theTrueVersionIsTheKernelsOwn()
{
    // The kernel's shared page carries the numbers no compatibility layer rewrites.
    const auto* shared = reinterpret_cast<const volatile unsigned char*>(0x7FFE0000);
    const unsigned long major = *reinterpret_cast<const volatile ULONG*>(shared + 0x26C);
    const unsigned long minor = *reinterpret_cast<const volatile ULONG*>(shared + 0x270);
    const auto version = qk::platform::win::trueWindowsVersion();
    check(version.major != 0, "true version", "RtlGetVersion gave 0");
    check(version.major == major && version.minor == minor, "true version",
          "got " + std::to_string(version.major) + "." + std::to_string(version.minor) + ", the kernel says " +
              std::to_string(major) + "." + std::to_string(minor));
}

int closeRequests = 0;

LRESULT CALLBACK countCloses(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_CLOSE) {
        ++closeRequests; // and stays open: a close request is only a request
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

void aWindowOfOursIsListedAndAsked()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = countCloses;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QkLayerTest";
    RegisterClassA(&windowClass);
    // Longer than the 79 bytes a title is read into.
    const std::string title = "QuenlorKelvane layer test " + std::string(70, 'x');
    HWND window = CreateWindowExA(0, "QkLayerTest", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    check(window != nullptr, "windows", "CreateWindowEx failed");
    if (window == nullptr)
        return;
    ShowWindow(window, SW_SHOWNOACTIVATE);

    const auto windows = qk::platform::win::enumerateTopLevelWindows();
    int found = 0;
    for (const auto& w : windows) {
        if (w.handle != reinterpret_cast<std::uintptr_t>(window))
            continue;
        ++found;
        check(w.ownProcess, "windows", "our window is not marked as ours");
        check(w.ansiTitle == title.substr(0, 79), "windows", "title read as \"" + w.ansiTitle + "\"");
    }
    check(found == 1, "windows", "our window was listed " + std::to_string(found) + " times");

    qk::platform::win::postCloseRequest(reinterpret_cast<std::uintptr_t>(window));
    check(closeRequests == 0, "windows", "the close request was sent, not posted");
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    check(closeRequests == 1, "windows", "close requests received: " + std::to_string(closeRequests));
    DestroyWindow(window);
}

} // namespace

int main()
{
    codePage950MatchesTheTable();
    theTrueVersionIsTheKernelsOwn();
    aWindowOfOursIsListedAndAsked();
    std::printf("%s: %d failure(s)\n", failures == 0 ? "PASSED" : "FAILED", failures);
    return failures == 0 ? 0 : 1;
}
