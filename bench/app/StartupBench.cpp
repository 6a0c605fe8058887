// Whole-process start-up benchmark: time from spawning a program to the map of its first window,
// and its peak resident memory at that moment, for the client and for a bare Qt program measured
// in the same run, and optionally for a third program as a second reference. Needs an X server
// (DISPLAY). Under a reparenting window manager the map seen is that of the manager's frame, which
// follows the program's own map at once and costs both programs alike.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double seconds = 0;
    long peakKb = 0;
};

long peakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

Sample runOnce(xcb_connection_t* conn, xcb_window_t root, const std::string& program)
{
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(conn);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(2);
    }
    Sample sample;
    while (xcb_generic_event_t* event = xcb_wait_for_event(conn)) {
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) {
            sample.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    // Let the window paint its first frames before reading the peak, as a student would see it.
    usleep(500000);
    sample.peakKb = peakResidentKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return sample;
}

Sample median(std::vector<Sample> samples)
{
    auto mid = samples.begin() + static_cast<long>(samples.size() / 2);
    std::nth_element(samples.begin(), mid, samples.end(),
                     [](const Sample& a, const Sample& b) { return a.seconds < b.seconds; });
    Sample m = *mid;
    std::nth_element(samples.begin(), mid, samples.end(),
                     [](const Sample& a, const Sample& b) { return a.peakKb < b.peakKb; });
    m.peakKb = mid->peakKb;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CLIENT BARE [RUNS [REFERENCE]]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;
    const char* reference = argc > 4 ? argv[4] : nullptr;
    int screenNumber = 0;
    xcb_connection_t* conn = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;

    std::vector<Sample> client, bare, other;
    for (int i = 0; i < runs; ++i) { // interleaved, so drift affects all alike
        bare.push_back(runOnce(conn, root, argv[2]));
        client.push_back(runOnce(conn, root, argv[1]));
        if (reference)
            other.push_back(runOnce(conn, root, reference));
    }
    const Sample c = median(client), b = median(bare);
    std::printf("start to first window: client %.1f ms, bare Qt %.1f ms, ratio %.2f\n", c.seconds * 1000,
                b.seconds * 1000, c.seconds / b.seconds);
    if (reference) {
        // The typeface floor is the goal's anchor: whatever shows the login panel pays for its fonts.
        const Sample r = median(other);
        std::printf("  reference %s: %.1f ms = %.2f x bare Qt, memory %.1f MB above bare Qt\n",
                    std::strrchr(reference, '/') ? std::strrchr(reference, '/') + 1 : reference, r.seconds * 1000,
                    r.seconds / b.seconds, (r.peakKb - b.peakKb) / 1024.0);
        std::printf("  client / typeface floor %.2f (goal <= 1.15)\n", c.seconds / r.seconds);
    }
    std::printf("peak memory at that moment: client %.1f MB, bare Qt %.1f MB, difference %.1f MB (goal <= 25)\n",
                c.peakKb / 1024.0, b.peakKb / 1024.0, (c.peakKb - b.peakKb) / 1024.0);
    xcb_disconnect(conn);
    return 0;
}
