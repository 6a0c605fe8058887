// Drawing a page of the lesson grid and the filter step over a class of 10,000 lessons, each as a
// share of one repaint of the class panel measured in the same run. Goal: each at most 0.1.
#include "app/Editions.h"
#include "bench/support/BenchWindow.h"
#include "ui/Fonts.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LessonGrid.h"
#include "ui/main/LoginPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kLessons = 10000;

struct Program : qk::bench::BenchWindow {
    std::unique_ptr<qk::ui::LessonGrid> grid;

    Program()
        : BenchWindow(QStringLiteral("L059"))
    {
        window->Form_Load(qk::editionFor(state.custCode, false));
        window->picLogin().hide();
        window->picClass().show();
        window->show();
        grid = std::make_unique<qk::ui::LessonGrid>(*window);

        // A long class: titles of mixed length, every status the grid knows.
        static const QString statuses[] = {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3"),
                                           QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                           QStringLiteral("0")};
        QStringList lessons;
        for (int i = 0; i < kLessons; ++i)
            lessons.append(QStringLiteral("第%1週 %2,C%3,M%1,").arg(i).arg(QString(i % 30, u'課')).arg(i % 7) +
                           statuses[i % 7]);
        grid->setLessons(lessons);
        grid->chkShowOK_Click();
        QApplication::processEvents();
    }
};

// Built on first use, destroyed in main() while the application still exists.
std::unique_ptr<Program> g_program;

Program& program()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

void ClassPanelRepaint(benchmark::State& state)
{
    qk::ui::ClassPanel& panel = program().window->picClass();
    for (auto _ : state)
        panel.repaint();
}

void ShowLessonPage(benchmark::State& state)
{
    Program& p = program();
    const int pages = kLessons / 5;
    int page = 1;
    for (auto _ : state) {
        p.grid->ShowLessonPage(page);
        page = page % pages + 1;
    }
}

// Toggling the filter, as the student does on a class already loaded.
void FilterStep(benchmark::State& state)
{
    Program& p = program();
    QCheckBox* box = p.window->picClass().chkShowOK();
    const QSignalBlocker quiet(box);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        box->setChecked(on);
        p.grid->chkShowOK_Click();
    }
}

// The first filter step after a class was loaded: the student's first toggle of the box.
void FilterFirstTime(benchmark::State& state)
{
    Program& p = program();
    const QStringList lessons = p.grid->lessons();
    QCheckBox* box = p.window->picClass().chkShowOK();
    const QSignalBlocker quiet(box);
    box->setChecked(true);
    for (auto _ : state) {
        state.PauseTiming();
        p.grid->setLessons(lessons);
        state.ResumeTiming();
        p.grid->chkShowOK_Click();
    }
}

// Taking in a class's lessons, as a class selection does once its lesson-list request has
// answered; reported for what it adds to that request, not held to the goal.
void TakeInLessons(benchmark::State& state)
{
    Program& p = program();
    const QStringList lessons = p.grid->lessons();
    for (auto _ : state)
        p.grid->setLessons(lessons);
}

BENCHMARK(ClassPanelRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShowLessonPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(FilterStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(FilterFirstTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(TakeInLessons)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's mean time so the ratios can be printed after the run.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        const auto anchor = m_seconds.find("ClassPanelRepaint");
        if (anchor == m_seconds.end() || anchor->second <= 0)
            return;
        for (const char* name : {"ShowLessonPage", "FilterStep", "FilterFirstTime"}) {
            const auto it = m_seconds.find(name);
            if (it != m_seconds.end())
                std::printf("%s / ClassPanelRepaint = %.4f (goal <= 0.1)\n", name, it->second / anchor->second);
        }
        if (const auto it = m_seconds.find("TakeInLessons"); it != m_seconds.end())
            std::printf("TakeInLessons / ClassPanelRepaint = %.4f (behind a lesson-list request)\n",
                        it->second / anchor->second);
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qk::ui::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    std::fflush(stdout);
    g_program.reset();
    benchmark::Shutdown();
    return 0;
}
