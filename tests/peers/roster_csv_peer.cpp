// The players' CSV export as spreadsheets take it: `write FILE` writes a
// few awkward players the way Export Players… does; `compare FILE` reads
// FILE with the roster-file reader (the CSV itself, or the workbook a
// spreadsheet program saved from it) and prints a MISMATCH line for every
// player that did not come back as written.

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <cstdio>
#include <vector>

#include "roster/example_roster.h"
#include "roster/players_csv.h"
#include "roster/roster_files.h"

using namespace kelvaron;

namespace {

std::vector<roster::Player> players() {
    const QString date = roster::shortDateText(QDate(2012, 3, 14));
    return {
        {QString("Quill, Ada"), date, QString("555 0101"), QString("ada@example.org"),
         QString("Mara \"Mo\" Quill\nand Lee Quill")},
        {QString("Zoë Müller"), roster::shortDateText(QDate(2011, 11, 2)), QString("5550102"),
         QString(), QString("Jürgen; Anna")},
        {QString("Cy O'Neil"), QString("not known"), QString(), QString("cy@example.org"),
         QString()},
    };
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: roster_csv_peer write|compare FILE\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("write")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(roster::playersCsv(players())) < 0)
            return 1;
        return 0;
    }
    std::vector<roster::Player> read;
    try {
        read = roster::readRosterFile(path).roster.players;
    } catch (const roster::RosterFileError& e) {
        std::printf("MISMATCH %s refused: %s\n", argv[2], e.what());
        return 1;
    }
    const std::vector<roster::Player> expected = players();
    int mismatches = 0;
    if (read.size() != expected.size()) {
        std::printf("MISMATCH %zu players read, %zu written\n", read.size(), expected.size());
        ++mismatches;
    }
    for (std::size_t p = 0; p < std::min(read.size(), expected.size()); ++p)
        for (int f = 0; f < roster::Player::kFieldCount; ++f) {
            const QString got = read[p].field(f).value_or(QString());
            const QString want = expected[p].field(f).value_or(QString());
            if (got != want) {
                std::printf("MISMATCH player %zu field %d: [%s], written [%s]\n", p + 1, f,
                            got.toUtf8().constData(), want.toUtf8().constData());
                ++mismatches;
            }
        }
    return mismatches > 0;
}
