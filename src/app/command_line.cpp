#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/desktop.h"

namespace kelvaron::app {

namespace {

const char* const kUsage =
    "Usage:\n"
    "  kelvaron                      start the desktop program\n"
    "  kelvaron generate [--roster FILE | --sample | --saved]\n"
    "                    [--output FILE.xls|FILE.xlsx] [--picture FILE.png|FILE.bmp]\n"
    "                    [--pdf FILE.pdf] [--paper letter|a4]\n"
    "                                fill the roster workbook without a window\n"
    "                                (.xlsx: the current Excel format; .xls: Excel\n"
    "                                97-2003, for every program old and new)\n"
    "  kelvaron batch --output-dir DIR [--format xls|xlsx] [--picture png|bmp]\n"
    "                 [--pdf] [--paper letter|a4] [--jobs N] [--quiet]\n"
    "                 [--team T] [--season S] [--organization O] [--coach C]\n"
    "                 [--coach-phone P] [--coach-email E] [--split-by COLUMN]\n"
    "                 ROSTER...\n"
    "                                one workbook per roster file: DIR/NAME.xls\n"
    "                                (+ .png/.bmp, + .pdf) for each NAME.json,\n"
    "                                .csv, .tsv, .txt, .xls or .xlsx; rosters side\n"
    "                                by side on N threads (default: the cores)\n"
    "                                --team ... --coach-email fill what a file does\n"
    "                                not carry (the team name: the file's name);\n"
    "                                --split-by: one roster per team of a league\n"
    "                                sheet; each roster's warnings on one line\n"
    "                                (--quiet: failures only)\n"
    "  kelvaron template --output FILE.xls\n"
    "                                write the built-in template workbook unchanged\n"
    "  kelvaron --help | --version\n"
    "\n"
    "Roster files (generate --roster, batch, and Import Players... in the window):\n"
    "  .json  the whole roster; every key may be left out, no other key is taken:\n"
    "           {\"team\": \"Flying Bears\", \"season\": \"2026\",\n"
    "            \"organization\": \"Northside League\",\n"
    "            \"coach\": {\"name\": \"Rhea Calloway\", \"phone\": \"555 0100\",\n"
    "                      \"email\": \"rhea@example.org\"},\n"
    "            \"players\": [{\"name\": \"Ada Quill\", \"birthdate\": \"3/14/2012\",\n"
    "                         \"phone\": \"555 0101\", \"email\": \"ada@example.org\",\n"
    "                         \"parent\": \"Mara Quill\"}]}\n"
    "  .csv, .tsv, .txt  players, one a line under a line of headings:\n"
    "           Player Name,Birthdate,Phone Number,Email Address,Parent Name\n"
    "           Ada Quill,3/14/2012,555 0101,ada@example.org,Mara Quill\n"
    "         Separated by commas, semicolons or tabs; UTF-8 (with or without a\n"
    "         byte-order mark), UTF-16 with one, or else Windows-1252; fields may be\n"
    "         quoted (\"Quill, Ada\"); blank lines are skipped. Headings are recognised\n"
    "         whatever their case, accents, blanks and punctuation, in English,\n"
    "         German, French, Spanish, Italian, Dutch and Portuguese, e.g.:\n"
    "           name       Name, Player, Player Name, Full Name, Spieler, Joueur;\n"
    "                      or First Name (Vorname, Prenom, Nombre, Nome, Voornaam)\n"
    "                      and Last Name (Surname, Nachname, Nom, Apellidos)\n"
    "           birthdate  Birthdate, Date of Birth, DOB, Geburtsdatum,\n"
    "                      Date de naissance, Fecha de nacimiento, Geboortedatum\n"
    "           phone      Phone, Mobile, Cell, Telefon, Handy, Telephone, Telefono\n"
    "           email      Email, E-mail, Email Address, Courriel, Correo\n"
    "           parent     Parent, Parent Name, Guardian, Parent/Guardian,\n"
    "                      Emergency Contact, Eltern, Responsable, Genitore, Ouder\n"
    "         A parent's, guardian's or emergency contact's Email, Phone (Mobile,\n"
    "         Cell), Name or First + Last Name fill the player's e-mail, phone and\n"
    "         parent when the file has no player column for them. Other columns\n"
    "         are left out and named; a file without a name column is refused.\n"
    "         Birth dates (2012-03-14, 3/14/2012, 14.03.12, 14 Mar 2012) are\n"
    "         written as this system's short date, in the order a date of the\n"
    "         column shows (a first part above 12 is a day), else the system's;\n"
    "         a two-digit year is the latest one not in the future. The summary\n"
    "         warns, naming the line, of a row with more fields than headings, a\n"
    "         birth date that is no date or in the future (kept as written), a\n"
    "         guessed date order and a quote inside an unquoted field (kept).\n"
    "         A value starting with \"=\" stays text (it comes in as '=...).\n"
    "  .xls   a roster workbook Kelvaron saved reads back whole (team, coach and\n"
    "         players); any other workbook is read from the first row that holds a\n"
    "         name heading, as a CSV file is.\n"
    "  .xlsx  read from its first worksheet as an .xls is; date cells are told by\n"
    "         their number format; a heading merged over headings below it joins\n"
    "         them (\"Parent\" over \"Email\": \"Parent Email\"). Refused: not a zip,\n"
    "         no worksheet, damaged XML, over 10,000 entries, a part over 64 MB or\n"
    "         all over 128 MB unpacked, over 1,000,000 cells. (.ods: save as .xlsx.)\n"
    "  A field holds at most 1,024 characters; a longer one is named by its line\n"
    "  or row and column, and the file is refused. A roster holds at most 65,516\n"
    "  players (the sheet's last row); a file with more, or larger than 64 MB (a\n"
    "  pipe too), is refused. Control characters (but tab and line breaks) and\n"
    "  text-direction overrides in a field are left out, with a warning.\n";

}  // namespace

int runCommandLine(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        const std::string& first = args.front();
        if (first == "--help" || first == "-h") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        if (first == "--version") {
            std::printf("kelvaron %s\n", KELVARON_VERSION);
            return kExitOk;
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (first == "generate") return runGenerateCommand(rest);
        if (first == "batch") return runBatchCommand(rest);
        if (first == "template") return runTemplateCommand(rest);
        if (!first.empty() && first[0] == '-') {
            std::fprintf(stderr, "kelvaron: unknown option %s\n%s", first.c_str(), kUsage);
            return kExitUsage;
        }
        std::fprintf(stderr, "kelvaron: unknown command %s\n%s", first.c_str(), kUsage);
        return kExitUsage;
    }
    return runDesktop(argc, argv);
}

}  // namespace kelvaron::app
