/*
 * Dispatches on the first argument. --help or -h prints the usage and --version prints the
 * version, both to stdout. The words generate, batch and template run their headless command with
 * the remaining arguments. Any other first argument is a usage error on stderr, followed by the
 * full usage. Only an empty argument list starts the desktop program.
 */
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

// The same text serves --help and both error paths. Besides the commands, it tells the user which
// roster file formats, headings, encodings and date forms are meant to be read.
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
    "                 [--pdf] [--paper letter|a4] [--jobs N] ROSTER...\n"
    "                                one workbook per roster file: DIR/NAME.xls\n"
    "                                (+ .png/.bmp, + .pdf) for each NAME.json,\n"
    "                                .csv, .tsv, .txt or .xls; rosters side by side\n"
    "                                on N threads (default: the cores)\n"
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
    "         whatever their case, blanks and punctuation:\n"
    "           name       Name, Player, Player Name, Full Name, Athlete; or First\n"
    "                      Name (Given Name) and Last Name (Surname, Family Name)\n"
    "           birthdate  Birthdate, Birth Date, Date of Birth, DOB, Birthday\n"
    "           phone      Phone, Phone Number, Mobile, Cell, Telephone\n"
    "           email      Email, E-mail, Email Address\n"
    "           parent     Parent, Parent Name, Parent's Name, Guardian,\n"
    "                      Parent/Guardian\n"
    "         Other columns are left out and named; a file without a name column is\n"
    "         refused. Birth dates (2012-03-14, 3/14/2012, 14.03.12, 14 Mar 2012) are\n"
    "         written as this system's short date: day first when a date of the\n"
    "         column has a first part above 12, else month first; a two-digit year\n"
    "         is the latest one not in the future. Other text stays as written.\n"
    "  .xls   a roster workbook Kelvaron saved reads back whole (team, coach and\n"
    "         players); any other workbook is read from the first row that holds a\n"
    "         name heading, as a CSV file is. (.xlsx and .ods: save as .xls or CSV.)\n"
    "  A field holds at most 1,024 characters; a longer one is named by its line\n"
    "  or row and column, and the file is refused.\n";

}  // namespace

int runCommandLine(int argc, char** argv) {
    // Drops the program name; argv itself stays whole for runDesktop.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        const std::string& first = args.front();
        // Only the first argument is looked at, so "kelvaron generate --help" goes to the generate
        // command, which answers its own help.
        if (first == "--help" || first == "-h") {
            std::fputs(kUsage, stdout);
            // Help is a success, not a usage error, so it exits with kExitOk.
            return kExitOk;
        }
        if (first == "--version") {
            std::printf("kelvaron %s\n", KELVARON_VERSION);
            return kExitOk;
        }
        // The command gets its arguments without its own name, so they start at its first option.
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // Command names must match exactly, so "Generate" is an unknown command.
        if (first == "generate") return runGenerateCommand(rest);
        if (first == "batch") return runBatchCommand(rest);
        if (first == "template") return runTemplateCommand(rest);
        // A leading dash only changes the wording to "option" rather than "command"; both exit
        // with kExitUsage.
        if (!first.empty() && first[0] == '-') {
            std::fprintf(stderr, "kelvaron: unknown option %s\n%s", first.c_str(), kUsage);
            return kExitUsage;
        }
        std::fprintf(stderr, "kelvaron: unknown command %s\n%s", first.c_str(), kUsage);
        return kExitUsage;
    }
    // argc and argv go to the desktop untouched because the QApplication there is built from them.
    return runDesktop(argc, argv);
}

}  // namespace kelvaron::app
