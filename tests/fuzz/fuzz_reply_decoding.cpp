/*
 * Runs CheckReplyDecoding on each fuzzer input, printing any failure and aborting so that
 * libFuzzer records the input as a crash.
 */
#include "FuzzEntries.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = qk::fuzz::CheckReplyDecoding(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
