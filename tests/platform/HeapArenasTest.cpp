#include "platform/HeapArenas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// glibc lists each of its heaps in malloc_info's report.
int heapCount()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    const std::string report(text, size);
    std::free(text);
    int heaps = 0;
    for (size_t at = report.find("<heap nr="); at != std::string::npos; at = report.find("<heap nr=", at + 1))
        ++heaps;
    return heaps;
}
#endif

// A player starts its decoder threads anew for each video; every one of them allocating at once is
// what used to open a heap per thread.
TEST(HeapArenas, ThreadsStartedAfterwardsShareTheOneHeap)
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the allocator is not glibc's";
#else
    qk::platform::useOneHeapArena();
    constexpr int threads = 4;
    std::vector<void*> blocks(threads, nullptr);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&blocks, i] { blocks[static_cast<size_t>(i)] = std::malloc(64 * 1024); });
    for (std::thread& t : running)
        t.join();
    EXPECT_EQ(heapCount(), 1);
    for (void* block : blocks)
        std::free(block);
#endif
}

} // namespace
