#include <gtest/gtest.h>

// A program run as one CTest test whose cases pass, skip and (when disabled tests are run too) fail,
// to check what the shared test main tells CTest about a skip (tests/CMakeLists.txt).
TEST(SkippingCase, Passes)
{
    SUCCEED();
}

TEST(SkippingCase, Skips)
{
    GTEST_SKIP() << "skipped on purpose";
}

TEST(SkippingCase, DISABLED_Fails)
{
    FAIL() << "failed on purpose";
}
