#pragma once
// main() of a benchmark program that needs a Qt application object: `App`
// is QCoreApplication, QGuiApplication (drawing, on the offscreen platform
// unless one is named) or QApplication (widgets).

#include <benchmark/benchmark.h>

#include <QtGlobal>

namespace kelvaron::bench {

template <class App>
int runBenchmarks(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kelvaron::bench
