// The Qt-free Windows layers, run on Windows or under Wine: built with the Windows toolchain alone,
// against a GoogleTest compiled from its sources by the same toolchain (scripts/check-windows-layers).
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
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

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

TEST(WindowsLayers, CodePage950MatchesTheTable)
{
    for (const auto& c : qk::test::big5Cases) {
        const std::string bytes = qk::platform::win::codePage950(c.text);
        EXPECT_EQ(hex(bytes), hex(c.bytes)) << c.what;
    }
}

TEST(WindowsLayers, CodePage950ReadsBackTheTable)
{
    for (const auto& c : qk::test::big5Cases) {
        if (c.bytes.find('?') != std::string_view::npos)
            continue;
        EXPECT_TRUE(qk::platform::win::fromCodePage950(c.bytes) == c.text) << c.what;
    }
}

TEST(WindowsLayers, TheTrueVersionIsTheKernelsOwn)
{
    // The kernel's shared page carries the numbers no compatibility layer rewrites.
    const auto* shared = reinterpret_cast<const volatile unsigned char*>(0x7FFE0000);
    const unsigned long major = *reinterpret_cast<const volatile ULONG*>(shared + 0x26C);
    const unsigned long minor = *reinterpret_cast<const volatile ULONG*>(shared + 0x270);
    const auto version = qk::platform::win::trueWindowsVersion();
    EXPECT_NE(version.major, 0u) << "RtlGetVersion gave 0";
    EXPECT_EQ(version.major, major);
    EXPECT_EQ(version.minor, minor);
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

TEST(WindowsLayers, AWindowOfOursIsListedAndAskedToClose)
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
    ASSERT_NE(window, nullptr) << "CreateWindowEx failed";
    ShowWindow(window, SW_SHOWNOACTIVATE);

    const auto windows = qk::platform::win::enumerateTopLevelWindows();
    int found = 0;
    for (const auto& w : windows) {
        if (w.handle != reinterpret_cast<std::uintptr_t>(window))
            continue;
        ++found;
        EXPECT_TRUE(w.ownProcess) << "our window is not marked as ours";
        EXPECT_EQ(w.ansiTitle, title.substr(0, 79));
    }
    EXPECT_EQ(found, 1) << "times our window was listed";

    qk::platform::win::postCloseRequest(reinterpret_cast<std::uintptr_t>(window));
    EXPECT_EQ(closeRequests, 0) << "the close request was sent, not posted";
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    EXPECT_EQ(closeRequests, 1) << "close requests received";
    DestroyWindow(window);
}

// The update's file copy (platform/FileReplace.cpp) ends with std::filesystem::rename over the
// installed program; this toolchain must replace an existing file in one step there, under a
// Chinese name too, and fail cleanly while the target is open without delete sharing.
TEST(WindowsLayers, RenameReplacesAnExistingFileAndFailsCleanlyWhileItIsOpen)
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
    EXPECT_FALSE(error) << "replacing an existing file failed: " << error.message();
    EXPECT_EQ(read(target), "new");
    EXPECT_FALSE(fs::exists(copy));

    put(copy, "newer");
    HANDLE open = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(open, INVALID_HANDLE_VALUE) << "cannot hold the target open";
    fs::rename(copy, target, error);
    CloseHandle(open);
    EXPECT_TRUE(error) << "replaced a file that is in use";
    EXPECT_EQ(read(target), "new") << "a failed replace changed the target";
    EXPECT_TRUE(fs::exists(copy)) << "a failed replace lost the new copy";
    fs::remove_all(folder, error);
}

} // namespace
