#include "platform/HeapArenas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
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

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
double residentMegabytes()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (statm == nullptr || std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    if (statm != nullptr)
        std::fclose(statm);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
#endif

// What a closed player leaves: most of its blocks freed, a few still held between them, so that the
// freed ones lie inside the heap where the allocator does not give them back by itself.
TEST(HeapArenas, FreedBlocksBetweenHeldOnesGoBackToTheSystem)
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the allocator is not glibc's";
#else
    qk::platform::useOneHeapArena();
    constexpr std::size_t blockBytes = 16 * 1024;
    constexpr int blocks = 4096; // 64 MB
    std::vector<char*> all;
    for (int i = 0; i < blocks; ++i) {
        char* block = static_cast<char*>(std::malloc(blockBytes));
        std::memset(block, 1, blockBytes);
        all.push_back(block);
    }
    std::vector<char*> held;
    for (int i = 0; i < blocks; ++i) {
        if (i % 64 == 63)
            held.push_back(all[static_cast<std::size_t>(i)]);
        else
            std::free(all[static_cast<std::size_t>(i)]);
    }
    const double before = residentMegabytes();
    qk::platform::releaseFreedHeap();
    const double after = residentMegabytes();
    EXPECT_GT(before - after, 40.0) << before << " MB before, " << after << " MB after";
    for (char* block : held)
        std::free(block);
#endif
}

} // namespace
