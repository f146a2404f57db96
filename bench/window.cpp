// What a person waits for at the windows, on the offscreen platform:
//   BM_MainWindowPainted      the main window built, loaded from an empty
//                             store, shown and painted (the program's start
//                             after its application object);
//   BM_GenerateToPreview/N    Start Creating Template with N players until
//                             the preview is painted (workbook, picture and
//                             hand-over included);
//   BM_AutosaveAtTheTimer/N   the autosave's moment on the window's thread
//                             after one cell of an N-player roster changed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/desktop_generation.h"
#include "bench_roster.h"
#include "mainwindow/form1.h"
#include "preview/form2.h"
#include "qt_benchmark_main.h"
#include "roster/roster_persistence.h"
#include "shell/context.h"
#include "shell/error_trap.h"

namespace {

using namespace kelvaron;

// The windows' context over a store in `folder`: notices on stderr, no
// printer, no other program running.
struct BenchContext {
    explicit BenchContext(const QString& folder) : settings(folder) {}
    shell::FileSettingsStore settings;
    shell::StderrUserInteraction interaction;
    shell::NoPrintDialog printDialog;
    shell::Context context{settings, interaction, printDialog,
                           [] { return std::vector<shell::ProcessInfo>{}; }};
};

struct Preview : app::PreviewTarget {
    explicit Preview(const shell::Context& context) : form(context) {}
    preview::Form2 form;
    void setPicture(const QImage& picture, bool grown) override { form.setPicture(picture, grown); }
    void setExcelFile(const QString& file) override { form.setExcelFile(file); }
    void showPreview() override { form.showPreview(); }
};

void BM_MainWindowPainted(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        BenchContext context(dir.path());
        mainwindow::Form1 form(context.context);
        form.Form_Load();
        form.showCentred();
        form.repaint();
        state.PauseTiming();
        form.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowPainted)->Unit(benchmark::kMillisecond);

void BM_GenerateToPreview(benchmark::State& state) {
    QTemporaryDir dir;
    BenchContext context(dir.path());
    mainwindow::Form1 form(context.context);
    form.Form_Load();
    mainwindow::showRoster(form, bench::rosterOf(static_cast<int>(state.range(0))));
    Preview preview(context.context);
    form.setGenerate([&] {
        app::generateAndPreview(form.roster(), dir.path(), preview, [&] { form.hide(); },
                                context.interaction, {});
    });
    form.showCentred();
    for (auto _ : state) {
        form.PushButton22_Click();
        preview.form.repaint();
        state.PauseTiming();
        preview.form.PushButton8_Click();  // < Back: the workbook goes
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateToPreview)->Arg(27)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_AutosaveAtTheTimer(benchmark::State& state) {
    QTemporaryDir dir;
    BenchContext context(dir.path());
    mainwindow::Form1 form(context.context);
    form.Form_Load();
    mainwindow::showRoster(form, bench::rosterOf(static_cast<int>(state.range(0))));
    form.autosaveNow();
    int n = 0;
    for (auto _ : state) {
        form.playerModel().setData(form.playerModel().index(0, 0),
                                   QStringLiteral("Typed %1").arg(++n));
        form.autosaveNow();
    }
}
BENCHMARK(BM_AutosaveAtTheTimer)->Arg(27)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kelvaron::bench::runBenchmarks<QApplication>(argc, argv); }
