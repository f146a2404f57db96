// The batch command in process: 100 rosters of 27 players (JSON files, as a
// league manager has them) to workbooks and PNG pictures, on one and on two
// threads. Each iteration is one whole `kelvaron batch` run less the
// process start: reading, generation, drawing, encoding and the atomic
// writes into a fresh output folder.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/commands.h"
#include "qt_benchmark_main.h"

namespace {

constexpr int kRosters = 100;
constexpr int kPlayers = 27;

// A roster file of `players` players, shaped as bench/make_roster.py writes them.
QByteArray rosterJson(int players) {
    QByteArray json = R"({"team": "Flying Bears", "season": "2026", )"
                      R"("organization": "Northside Youth League", )"
                      R"("coach": {"name": "Rhea Calloway", "phone": "555 0100", )"
                      R"("email": "rhea@example.org"}, "players": [)";
    for (int i = 0; i < players; ++i) {
        if (i > 0) json += ", ";
        json += QStringLiteral(R"({"name": "Player %1", "birthdate": "%2/%3/%4", )"
                               R"("phone": "555 %5", "email": "p%1@example.org", )"
                               R"("parent": "Parent %1"})")
                    .arg(i + 1)
                    .arg(1 + i % 12)
                    .arg(1 + i % 28)
                    .arg(2005 + i % 10)
                    .arg(1000 + i)
                    .toUtf8();
    }
    return json + "]}";
}

void BM_Batch(benchmark::State& state) {
    QTemporaryDir work;
    std::vector<std::string> rosters;
    const QByteArray json = rosterJson(kPlayers);
    for (int i = 0; i < kRosters; ++i) {
        const QString path = work.filePath(QStringLiteral("r%1.json").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) {
            state.SkipWithError("cannot write the rosters");
            return;
        }
        rosters.push_back(path.toStdString());
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string out = work.filePath(QStringLiteral("out%1").arg(run++)).toStdString();
        std::vector<std::string> args{"--output-dir", out,      "--picture",
                                      "png",          "--jobs", std::to_string(state.range(0))};
        args.insert(args.end(), rosters.begin(), rosters.end());
        state.ResumeTiming();
        if (kelvaron::app::runBatchCommand(args) != 0) {
            state.SkipWithError("the batch failed");
            return;
        }
        state.PauseTiming();
        QDir(QString::fromStdString(out)).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["rosters_per_s"] =
        benchmark::Counter(static_cast<double>(kRosters) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Batch)->ArgName("jobs")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return kelvaron::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
