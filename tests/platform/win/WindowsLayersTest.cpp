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
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The update's file copy (platform/FileReplace.cpp) ends with std::filesystem::rename over the
// installed program; this toolchain must replace an existing file in one step there, under a
// Chinese name too, and fail cleanly while the target is open without delete sharing.
void renameReplacesAnExistingFile()
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / u"qk 更新測試";
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder);
    const auto put = [](const fs::path& path, const char* text) { std::ofstream(path, std::ios::binary) << text; };
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const fs::path target = folder / u"補課.exe";
    const fs::path copy = folder / u".補課.exe.tmp";
    put(target, "old");
    put(copy, "new");
    fs::rename(copy, target, error);
    check(!error, "rename", "replacing an existing file failed: " + error.message());
    check(read(target) == "new" && !fs::exists(copy), "rename", "target holds \"" + read(target) + "\"");

    put(copy, "newer");
    HANDLE open = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    check(open != INVALID_HANDLE_VALUE, "rename", "cannot hold the target open");
    fs::rename(copy, target, error);
    CloseHandle(open);
    check(static_cast<bool>(error), "rename", "replaced a file that is in use");
    check(read(target) == "new" && fs::exists(copy), "rename", "a failed replace changed the files");
    fs::remove_all(folder, error);
}

} // namespace

int main()
{
    codePage950MatchesTheTable();
    theTrueVersionIsTheKernelsOwn();
    aWindowOfOursIsListedAndAsked();
    renameReplacesAnExistingFile();
    std::printf("%s: %d failure(s)\n", failures == 0 ? "PASSED" : "FAILED", failures);
    return failures == 0 ? 0 : 1;
}
