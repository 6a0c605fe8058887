#include <QApplication>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Remembers the cases that skipped themselves (no X server, no clip from ffmpeg, another allocator).
class SkippedCases final : public ::testing::EmptyTestEventListener {
public:
    explicit SkippedCases(std::vector<std::string>& names)
        : m_names(names)
    {
    }

    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        if (info.result()->Skipped())
            m_names.push_back(std::string(info.test_suite_name()) + '.' + info.name());
    }

private:
    std::vector<std::string>& m_names;
};

// A program run as one CTest test (under Xvfb, under Wine) says on a line of its own that cases
// skipped, which tests/CMakeLists.txt's SKIP_REGULAR_EXPRESSION turns into "Skipped" rather than
// "Passed". Only when nothing failed: that expression outranks the exit code, and GoogleTest's own
// "[  SKIPPED ]" would hide a failure beside a skip.
void reportSkips(int result, const std::vector<std::string>& skipped)
{
    if (result != 0 || skipped.empty())
        return;
    std::printf("QK_TESTS_SKIPPED %zu case(s):\n", skipped.size());
    for (const std::string& name : skipped)
        std::printf("    %s\n", name.c_str());
    std::fflush(stdout);
}

} // namespace

// Every test binary owns one QApplication, as the program does. Listing the tests needs no
// window system, so discovery always runs offscreen.
int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (listing || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Whatever a test stores for the user (resume positions and the like) goes to Qt's test folders,
    // never into the developer's own application data.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    std::vector<std::string> skipped;
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkippedCases(skipped));
    const int result = RUN_ALL_TESTS();
    reportSkips(result, skipped);
    return result;
}
