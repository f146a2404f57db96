// The sheet picture of the filled template (27, 1,000 and 10,000 players):
// drawn whole or in strips, and encoded as PNG or BMP. The encoders read an
// already drawn picture so that their own cost shows; the counters give the
// file size. Qt's own encoder is there for scale.
//
//   bench_picture_encoding --benchmark_filter=png

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <map>
#include <memory>

#include "bench_roster.h"
#include "qt_benchmark_main.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/formula.h"
#include "spreadsheet/render.h"
#include "spreadsheet/render_file.h"
#include "workbook/fill_template.h"
#include "workbook/template_resource.h"

using namespace kelvaron;
namespace ss = kelvaron::spreadsheet;

namespace {

// Counts the bytes written and keeps none.
class CountingDevice : public QIODevice {
  public:
    // Opening write-only at construction lets the encoders write to it at once; writeData accepts
    // every byte and only adds to written, so the result is the encoded size with nothing kept.
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

  protected:
    // Reading is refused with -1, the QIODevice error value.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        written += size;
        return size;
    }
};

// book is the filled template, picture its layout over the picture range, and whole the fully
// drawn image the encoders start from.
struct FilledSheet {
    ss::Workbook book;
    std::unique_ptr<ss::RangePicture> picture;
    QImage whole;
};

const FilledSheet& filledSheet(int players) {
    // Cache per player count, kept for the whole run: reading and filling the template,
    // recalculating, laying out and drawing happen once per count, outside any timed loop, and
    // every benchmark with that count shares the result. operator[] makes a null entry the first
    // time, which is how a new count is detected.
    static std::map<int, std::unique_ptr<FilledSheet>> made;
    auto& entry = made[players];
    if (entry) return *entry;
    entry = std::make_unique<FilledSheet>();
    entry->book = ss::biff8::readWorkbook(workbook::builtInTemplateBytes());
    ss::Sheet& sheet = entry->book.sheets().at(0);
    workbook::fillTemplate(entry->book, sheet, bench::rosterOf(players), ss::InputLocale{});
    ss::formula::recalculate(entry->book);
    entry->picture =
        std::make_unique<ss::RangePicture>(entry->book, sheet, *ss::pictureRange(sheet));
    entry->whole = entry->picture->image();
    return *entry;
}

// Reports width times height in millions, computed in double; a 1,000 by 2,000 picture gives 2.0.
void pixels(benchmark::State& state, const QSize& size) {
    state.counters["megapixels"] = size.width() * static_cast<double>(size.height()) / 1e6;
}

// Layout and the whole image, as the preview gets it.
void renderWhole(benchmark::State& state) {
    const FilledSheet& s = filledSheet(static_cast<int>(state.range(0)));
    const ss::Sheet& sheet = s.book.sheets().at(0);
    for (auto _ : state) {
        // The range is looked up again inside the loop, so its cost counts along with layout and
        // drawing.
        QImage image = ss::renderRange(s.book, sheet, *ss::pictureRange(sheet));
        benchmark::DoNotOptimize(image.constBits());
    }
    pixels(state, s.picture->size());
}
BENCHMARK(renderWhole)->Arg(27)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Layout alone.
void layOut(benchmark::State& state) {
    const FilledSheet& s = filledSheet(static_cast<int>(state.range(0)));
    const ss::Sheet& sheet = s.book.sheets().at(0);
    for (auto _ : state) {
        ss::RangePicture picture(s.book, sheet, *ss::pictureRange(sheet));
        benchmark::DoNotOptimize(picture.size());
    }
}
BENCHMARK(layOut)->Arg(27)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every strip of the laid-out picture into one reused buffer.
void renderStrips(benchmark::State& state) {
    const FilledSheet& s = filledSheet(static_cast<int>(state.range(0)));
    const int rows = static_cast<int>(state.range(1));
    const QSize size = s.picture->size();
    QImage buffer(size.width(), rows, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int top = 0; top < size.height(); top += rows) {
            // Each strip is a QImage over the buffer's own memory with the buffer's row stride, so
            // nothing is allocated per strip; the last strip is shorter, e.g. a height of 1,000 in
            // 256-row strips gives 256, 256, 256 and 232.
            QImage strip(buffer.bits(), size.width(), std::min(rows, size.height() - top),
                         buffer.bytesPerLine(), QImage::Format_RGB32);
            s.picture->drawStrip(strip, top);
        }
        benchmark::DoNotOptimize(buffer.constBits());
    }
    pixels(state, size);
}
// Six runs: 27 and 10,000 players, each with strips of 16, 64 and 256 rows.
BENCHMARK(renderStrips)->ArgsProduct({{27, 10000}, {16, 64, 256}})->Unit(benchmark::kMillisecond);

void encodePng(benchmark::State& state) {
    const FilledSheet& s = filledSheet(static_cast<int>(state.range(0)));
    // The source wraps the finished image, so the loop times only the encoding; a fresh device per
    // iteration starts written at zero, and kB divides by 1000.
    const ss::PictureSource source = ss::pictureSource(s.whole);
    qint64 bytes = 0;
    for (auto _ : state) {
        CountingDevice out;
        ss::writePng(out, source);
        bytes = out.written;
    }
    state.counters["kB"] = static_cast<double>(bytes) / 1000;
    pixels(state, s.whole.size());
}
BENCHMARK(encodePng)->Arg(27)->Arg(10000)->Unit(benchmark::kMillisecond);

void encodeBmp(benchmark::State& state) {
    const FilledSheet& s = filledSheet(static_cast<int>(state.range(0)));
    const ss::PictureSource source = ss::pictureSource(s.whole);
    for (auto _ : state) {
        CountingDevice out;
        ss::writeBmp(out, source);
    }
    pixels(state, s.whole.size());
}
BENCHMARK(encodeBmp)->Arg(27)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the picture file cost before: Qt's encoder over the whole image.
void encodeWithQt(benchmark::State& state) {
    const FilledSheet& s = filledSheet(static_cast<int>(state.range(0)));
    // A non-zero second argument picks PNG, passed quality 80; BMP gets -1, Qt's default.
    const bool png = state.range(1) != 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        // QBuffer collects the encoded bytes in out, whose size gives the kB counter.
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        s.whole.save(&buffer, png ? "PNG" : "BMP", png ? 80 : -1);
        bytes = out.size();
    }
    state.counters["kB"] = static_cast<double>(bytes) / 1000;
}
BENCHMARK(encodeWithQt)->ArgsProduct({{27, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The headless path: strips drawn and encoded as they come.
void drawAndEncodePng(benchmark::State& state) {
    const FilledSheet& s = filledSheet(static_cast<int>(state.range(0)));
    // Here the source is the laid-out picture, not the drawn image, so drawing is part of every
    // timed write.
    const ss::PictureSource source = ss::pictureSource(*s.picture);
    for (auto _ : state) {
        CountingDevice out;
        ss::writePng(out, source);
    }
    pixels(state, s.whole.size());
}
BENCHMARK(drawAndEncodePng)->Arg(27)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// runBenchmarks selects the offscreen platform when none is set and creates the QGuiApplication
// before any drawing.
int main(int argc, char** argv) {
    return kelvaron::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
