// Writes each sample roster's filled template twice from one model, as
// roster-N.xls and roster-N.xlsx, for the peer checks that read both
// (xlrd against openpyxl, LibreOffice's PDF of each):
//   xlsx_peer_samples OUTPUT_DIR [letter|a4]
// The rosters: 0 players, the template's 27 and a grown table of 60, with
// names and e-mails full of "fl", "fi" and "ffi".

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "spreadsheet/biff8.h"
#include "spreadsheet/editing.h"
#include "spreadsheet/formula.h"
#include "spreadsheet/xlsx_write.h"
#include "workbook/fill_template.h"
#include "workbook/template_resource.h"

using namespace kelvaron;

namespace {

roster::Roster sampleRoster(int players) {
    roster::Roster r;
    r.team = QStringLiteral("Flying Fish Office");
    r.season = QStringLiteral("2026");
    r.organization = QStringLiteral("Affinity Fields");
    r.coachName = QStringLiteral("Finn Clifford");
    r.coachPhone = QStringLiteral("555-0101");
    r.coachEmail = QStringLiteral("coach@flyingbears.example");
    static const char* const kFirst[] = {"Flo", "Fiona", "Effie", "Raffi"};
    static const char* const kLast[] = {"Griffin", "Official", "Baffle", "Shuffleford"};
    for (int k = 1; k <= players; ++k) {
        roster::Player p;
        const QString first = QString::fromLatin1(kFirst[k % 4]);
        const QString last = QString::fromLatin1(kLast[(k / 4) % 4]);
        p.name = QStringLiteral("%1 %2 %3").arg(first, last).arg(k);
        p.birthdate = QStringLiteral("2012-%1-%2")
                          .arg(k % 12 + 1, 2, 10, QLatin1Char('0'))
                          .arg(k % 28 + 1, 2, 10, QLatin1Char('0'));
        p.phone = QStringLiteral("989 115 %1").arg(k, 3, 10, QLatin1Char('0'));
        p.email =
            QStringLiteral("%1.%2%3@fluffy.example").arg(first.toLower(), last.toLower()).arg(k);
        p.parent = QStringLiteral("Saffi & Wolf");
        r.players.push_back(p);
    }
    return r;
}

// Writes the bytes to path, replacing any file there, and throws if the open or the write failed.
void writeBytes(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("Cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [letter|a4]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Any third argument other than a4 leaves the paper size alone, just as letter does.
    const bool a4 = argc == 3 && std::string(argv[2]) == "a4";
    try {
        std::filesystem::create_directories(dir);
        // Each roster size starts from a fresh read of the built-in template, so nothing from one
        // fill carries into the next.
        for (int players : {0, 27, 60}) {
            spreadsheet::Workbook book =
                spreadsheet::biff8::readWorkbook(workbook::builtInTemplateBytes());
            spreadsheet::Sheet& sheet = book.sheets().at(0);
            workbook::fillTemplate(book, sheet, sampleRoster(players), {});
            spreadsheet::activateSheet(book, 0);
            // Sheet 0 is made active and one cell selected before writing, so both files open on
            // the same view.
            spreadsheet::selectCell(sheet, {2, 3});
            // Only the a4 option changes paperSize, to 9; without it the template's own setting is
            // kept.
            if (a4) sheet.pageSetup.paperSize = 9;
            // Recalculated after the fill, so the formula results stored in both files reflect the
            // filled players.
            spreadsheet::formula::recalculate(book);
            const std::string base = dir + "/roster-" + std::to_string(players);
            // Both files come from the same book, so a peer reading them can compare one against
            // the other.
            writeBytes(spreadsheet::biff8::writeWorkbook(book), base + ".xls");
            writeBytes(spreadsheet::xlsx::writeWorkbook(book), base + ".xlsx");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
