// The main window's resize step (LoadImage and the twelve placement rules) on a maximised
// 1920 x 1080 window, as a share of one 60 Hz frame (16.7 ms): "frame_share" is the step's mean
// time divided by the frame. Goal: at most 0.25.
#include "app/Editions.h"
#include "bench/support/BenchWindow.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Program : qk::bench::BenchWindow {
    explicit Program(const QString& custCode)
        : BenchWindow(custCode)
    {
        window->Form_Load(qk::Edition{});
        window->show();
    }
};

void reportFrameShare(benchmark::State& state)
{
    state.counters["frame_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Live resizing repeats the step for one size many times (the window system sends several
// resize events per size): the background drawn for that size is reused.
void ResizeStep_SameSize(benchmark::State& state, const char* custCode)
{
    Program program(QString::fromLatin1(custCode));
    const QRect outer(0, 0, 1920, 1080);
    for (auto _ : state)
        program.window->resizeStep(outer);
    reportFrameShare(state);
}

// Every step at a new size: the background is stretched and drawn again each time.
void ResizeStep_NewSize(benchmark::State& state, const char* custCode)
{
    Program program(QString::fromLatin1(custCode));
    int step = 0;
    for (auto _ : state)
        program.window->resizeStep(QRect(0, 0, 1920 - (step++ & 1), 1080));
    reportFrameShare(state);
}

BENCHMARK_CAPTURE(ResizeStep_SameSize, L059, "L059")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ResizeStep_NewSize, L059, "L059")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ResizeStep_NewSize, L028, "L028")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qk::ui::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
