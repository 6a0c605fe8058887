#include "RatioReporter.h"

#include <cstdio>
#include <string>
#include <vector>

// Runs every benchmark, then sets each of ours against its anchor from the same run.
int main(int argc, char** argv)
{
    // On a shared machine single runs scatter widely: by default take the median of interleaved
    // repetitions. Flags given on the command line come later and win.
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=7", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true"};
    for (std::string& flag : defaults)
        args.push_back(flag.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
#ifndef __OPTIMIZE__
    std::printf("warning: built without optimisation; configure with -DCMAKE_BUILD_TYPE=Release\n");
#endif
    qk::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (same run)\n");
    for (const char* size : {"64", "1024", "65536", "1048576"}) {
        reporter.printRatio(std::string("Md5HexBytes throughput / OpenSSL, ") + size + " B",
                            std::string("Md5HexBytes/") + size, std::string("OpenSslMd5Hex/") + size, "goal >= 0.8");
    }
    // Time ratio: the inverse of the throughput form above.
    // The page is a read, which goes over a kept connection: the first line is what the program adds
    // to libcurl on the same road; the second what a new connection per page (a record's) would cost.
    const double ours = reporter.nanosecondsPerIteration("HttpGetTextSmallPage/real_time");
    const double bare = reporter.nanosecondsPerIteration("BareCurlGetSmallPage/real_time");
    const double fresh = reporter.nanosecondsPerIteration("BareCurlGetSmallPageFreshConnection/real_time");
    if (ours > 0.0 && bare > 0.0)
        std::printf("%-58s %6.3f   (goal <= 1.1)\n", "HttpGetText read time / bare libcurl GET, connection kept",
                    ours / bare);
    if (fresh > 0.0 && bare > 0.0)
        std::printf("%-58s %6.3f   (a record's own connection)\n", "bare libcurl GET, new connection / kept",
                    fresh / bare);
    benchmark::Shutdown();
    return 0;
}
