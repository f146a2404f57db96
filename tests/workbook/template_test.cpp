// The roster template: the committed file is what the builder makes, the
// embedded bytes are that file, its layout is what the filler relies on, the
// copy a peer program re-saved still opens whole, and `kelvaron template`
// writes it out unchanged.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/model.h"
#include "workbook/template_resource.h"

namespace kelvaron {
namespace {

namespace ss = spreadsheet;

// Returns an empty vector when the file cannot be opened. The tests that read a file assert it is
// not empty before comparing bytes.
std::vector<std::uint8_t> readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// Copies the template bytes compiled into the program into a vector. This lets them be compared
// with == against what readAll returns.
std::vector<std::uint8_t> embedded() {
    const auto bytes = workbook::builtInTemplateBytes();
    return {bytes.begin(), bytes.end()};
}

// KELVARON_SOURCE_DIR is pasted next to the path literal at build time. The paths therefore point
// into the source tree, whatever the working directory of the test run.
const QString kCommitted = QStringLiteral(KELVARON_SOURCE_DIR "/resources/template.xls");
const QString kLibreOfficeCopy =
    QStringLiteral(KELVARON_SOURCE_DIR "/tests/fixtures/template-libreoffice.xls");

// What a cell looks like, independent of style ids and palette slots.
struct Look {
    // The fields hold resolved values: a font by name, colours as RGB, borders as line styles. Two
    // files that number their styles or palette slots differently still compare equal when the
    // cells look the same.
    std::string font;
    int points10 = 0;  // tenths of a point
    bool bold = false;
    ss::Rgb color;
    // Set only for a solid fill. std::nullopt means the cell has no solid fill at all.
    std::optional<ss::Rgb> fill;
    ss::HAlign horizontal = ss::HAlign::General;
    ss::VAlign vertical = ss::VAlign::Bottom;
    bool wrap = false;
    std::string format;
    ss::LineStyle left{}, right{}, top{}, bottom{};
};

// Resolves the style of the cell at an A1 address. A cell absent from the sheet falls back to
// style 0. The font height is stored in twips (1/20 pt), so halving it gives tenths of a point: 14
// pt is 280 twips, giving 140. Colours go through the workbook palette.
Look lookOf(const ss::Workbook& book, const ss::Sheet& sheet, const std::string& address) {
    const ss::CellRef ref = ss::parseCellAddress(address);
    const ss::Cell* cell = sheet.find(ref.row, ref.col);
    const ss::Style& style = book.style(cell != nullptr ? cell->style : 0);
    Look look;
    look.font = style.font.name;
    look.points10 = style.font.heightTwips / 2;
    look.bold = style.font.bold();
    look.color = book.color(style.font.color);
    // Only pattern 1 counts as a fill. Any other pattern leaves fill empty, which is what D46 is
    // checked against.
    if (style.fill.pattern == 1) look.fill = book.color(style.fill.foreground);
    look.horizontal = style.horizontal;
    look.vertical = style.vertical;
    look.wrap = style.wrap;
    // Escaped and quoted literals mean the same: compare them unquoted.
    for (std::size_t i = 0; i < style.numberFormat.size(); ++i) {
        const char c = style.numberFormat[i];
        // A backslash is dropped and the character after it is copied as is; double quotes are
        // dropped. "[$-409]d\-mmm\-yy;@" becomes "[$-409]d-mmm-yy;@". A backslash at the very end
        // is kept, because i + 1 would be past the end.
        if (c == '\\' && i + 1 < style.numberFormat.size())
            look.format += style.numberFormat[++i];
        else if (c != '"')
            look.format += c;
    }
    look.left = style.borders.left.style;
    look.right = style.borders.right.style;
    look.top = style.borders.top.style;
    look.bottom = style.borders.bottom.style;
    return look;
}

// The colours expected after palette lookup. They match the custom entries the builder writes into
// the palette, plus standard white and blue.
const ss::Rgb kNavy{0x3A, 0x4A, 0x7E};
const ss::Rgb kLightBlue{0xE2, 0xEB, 0xF6};
const ss::Rgb kCream{0xFD, 0xF6, 0xD7};
const ss::Rgb kWhite{0xFF, 0xFF, 0xFF};
const ss::Rgb kBlue{0x00, 0x00, 0xFF};

// Returns "" both for a missing cell and for a cell holding a non-text value. A check against ""
// cannot tell those two apart.
std::string text(const ss::Sheet& sheet, const std::string& address) {
    const ss::CellRef ref = ss::parseCellAddress(address);
    const ss::Cell* cell = sheet.find(ref.row, ref.col);
    return cell != nullptr && cell->value.kind == ss::Value::Kind::Text ? cell->value.text : "";
}

// Collects the merges as address strings in a std::set, so the comparison ignores the order in
// which a file lists them.
std::set<std::string> mergesOf(const ss::Sheet& sheet) {
    std::set<std::string> out;
    for (const ss::Range& r : sheet.merges) out.insert(ss::rangeAddress(r));
    return out;
}

// The cells, formats, merges, widths and heights of the template: what the
// filler and the look of the roster depend on.
// A program that re-saves the file may round the widths by a few 1/256 of
// a character: `widthSlack` allows that.
void expectTemplateContent(const ss::Workbook& book, int widthSlack = 0) {
    // A failed ASSERT in this void helper returns from the helper only; the calling test goes on
    // after the call.
    ASSERT_EQ(book.sheets().size(), 1u);
    const ss::Sheet& sheet = book.sheets()[0];
    EXPECT_EQ(sheet.name(), "Team roster");

    // Lists every merge of more than one cell. Single-cell blocks such as E7, and the boxed player
    // and staff cells, are never merged, so they must not appear here.
    EXPECT_EQ(mergesOf(sheet),
              (std::set<std::string>{
                  "B2:G2",   "B3:C3",   "D3:G3",   "B4:C4",   "D4:G4",   "B5:C5",   "D5:G5",
                  "B7:D7",   "F7:G7",   "B8:D8",   "F8:G8",   "B9:D9",   "F9:G9",   "B40:D40",
                  "B41:D41", "B42:D42", "B43:D43", "B44:D44", "B46:C46", "E46:G47", "B47:C47"}));

    const std::vector<std::pair<std::string, std::string>> labels = {
        {"B2", "TEAM ROSTER"},    {"B3", "TEAM NAME"},
        {"B4", "YEAR/SEASON"},    {"B5", "ORGANIZATION"},
        {"B7", "COACH'S NAME"},   {"E7", "PHONE NUMBER"},
        {"F7", "EMAIL ADDRESS"},  {"B11", "#"},
        {"C11", "PLAYER'S NAME"}, {"D11", "BIRTH DATE"},
        {"E11", "PHONE NUMBER"},  {"F11", "EMAIL ADDRESS"},
        {"G11", "PARENT'S NAME"}, {"B40", "ADDITIONAL STAFF NAMES"},
        {"E40", "PHONE NUMBER"},  {"F40", "EMAIL ADDRESS"},
        {"G40", "POSITION"},      {"B46", "AUTOMATED PLAYER COUNT"},
        {"D46", "NOTES:"}};
    for (const auto& [address, label] : labels) EXPECT_EQ(text(sheet, address), label) << address;
    // The cells the filler writes are empty.
    for (const char* address : {"D3", "D4", "D5", "B8", "E8", "F8", "B12", "C38", "G38"})
        EXPECT_TRUE(
            sheet.find(ss::parseCellAddress(address).row, ss::parseCellAddress(address).col)
                ->value.isEmpty())
            << address;

    // find takes a zero-based row and column, so (46, 1) is B47. The cached value 0 is what a
    // reader shows before it recalculates the formula.
    const ss::Cell* count = sheet.find(46, 1);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->formula, "COUNTA(C12:C38)");
    EXPECT_EQ(count->value, ss::Value::fromNumber(0));

    // Widths are in 1/256 of a character, one per column A to I; 2560 is ten characters. Column
    // 255 stands for all the columns past G, which the builder also sets to 2560.
    const std::uint16_t widths[] = {438, 1206, 7350, 3108, 4827, 7350, 7350, 2560, 2560};
    for (int col = 0; col < 9; ++col)
        EXPECT_NEAR(sheet.column(col).width, widths[col], widthSlack) << col;
    EXPECT_NEAR(sheet.column(255).width, 2560, widthSlack);

    // Rows here are 1-based, while findRowInfo takes a zero-based index, hence row - 1. Heights
    // are in twips: the 6 pt spacers are 120, 21.95 pt rounds to 439, 20.1 pt to 402, and the rest
    // are 18 pt, or 360. The row >= 46 test comes last, so it sets rows 46 and 47.
    for (int row = 1; row <= 47; ++row) {
        int twips = 360;
        if (row == 1 || row == 6 || row == 10 || row == 39 || row == 45) twips = 120;
        if (row >= 2 && row <= 5) twips = 439;
        if (row >= 46) twips = 402;
        const ss::RowInfo* info = sheet.findRowInfo(row - 1);
        ASSERT_NE(info, nullptr) << row;
        EXPECT_EQ(info->heightTwips, twips) << row;
        EXPECT_TRUE(info->customHeight) << row;
    }
    // 270 twips is 13.5 pt, used for rows with no row info of their own.
    EXPECT_EQ(sheet.defaultRowHeightTwips, 270);

    // Styles, sampled where each kind of block starts.
    const Look title = lookOf(book, sheet, "B2");
    EXPECT_EQ(title.font, "Century Gothic");
    EXPECT_EQ(title.points10, 140);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.color, kWhite);
    EXPECT_EQ(title.fill, kNavy);
    EXPECT_EQ(title.left, ss::LineStyle::Thin);
    // G2 is the right end of the merged title, so it carries the right line while B2 carries the
    // left one.
    EXPECT_EQ(lookOf(book, sheet, "G2").right, ss::LineStyle::Thin);

    const Look teamLabel = lookOf(book, sheet, "B3");
    EXPECT_EQ(teamLabel.points10, 110);
    EXPECT_EQ(teamLabel.color, kNavy);
    EXPECT_EQ(teamLabel.fill, kLightBlue);
    EXPECT_EQ(teamLabel.horizontal, ss::HAlign::Left);
    // B3 is styled with left, right and bottom lines only, while B4 below it has all four.
    EXPECT_EQ(teamLabel.top, ss::LineStyle::None);
    EXPECT_EQ(teamLabel.bottom, ss::LineStyle::Hair);
    EXPECT_EQ(lookOf(book, sheet, "B4").top, ss::LineStyle::Hair);
    EXPECT_EQ(lookOf(book, sheet, "D4").fill, kCream);
    EXPECT_EQ(lookOf(book, sheet, "D5").fill, kWhite);
    EXPECT_EQ(lookOf(book, sheet, "D5").horizontal, ss::HAlign::Center);

    const Look playerEven = lookOf(book, sheet, "C12");
    EXPECT_EQ(playerEven.points10, 90);
    EXPECT_EQ(playerEven.fill, kWhite);
    EXPECT_TRUE(playerEven.wrap);
    EXPECT_EQ(playerEven.left, ss::LineStyle::Hair);
    EXPECT_EQ(playerEven.bottom, ss::LineStyle::Hair);
    // Player rows alternate: even rows are white and odd rows are cream.
    EXPECT_EQ(lookOf(book, sheet, "C13").fill, kCream);
    // Column B of the player rows does not wrap; columns C to G do.
    EXPECT_FALSE(lookOf(book, sheet, "B13").wrap);
    // lookOf strips the escapes, so this checks the same format that is stored escaped and is
    // checked raw further down.
    EXPECT_EQ(lookOf(book, sheet, "G20").format, "[$-409]d-mmm-yy;@");
    EXPECT_EQ(lookOf(book, sheet, "F39").format, "[<=9999999]###-####;(###) ###-####");

    // F12 alone has the link look. The other cells of column F keep the plain player entry look.
    const Look link = lookOf(book, sheet, "F12");
    EXPECT_EQ(link.font, "Arial");
    EXPECT_EQ(link.points10, 100);
    EXPECT_EQ(link.color, kBlue);
    const ss::CellRef f12 = ss::parseCellAddress("F12");
    EXPECT_EQ(book.style(sheet.find(f12.row, f12.col)->style).font.underline,
              ss::Underline::Single);

    const Look notes = lookOf(book, sheet, "E46");
    EXPECT_EQ(notes.vertical, ss::VAlign::Top);
    EXPECT_TRUE(notes.wrap);
    // D46 is a label with no fill, so lookOf leaves fill empty.
    EXPECT_EQ(lookOf(book, sheet, "D46").fill, std::nullopt);
    EXPECT_EQ(lookOf(book, sheet, "D47").bottom, ss::LineStyle::Hair);
}

// Runs the build_template tool into a temporary folder, allowing it 60 seconds. Its bytes must
// equal both the file committed under resources and the bytes compiled into the program. The tool
// must have been built before this test runs.
TEST(TemplateWorkbook, BuilderOutputIsTheCommittedAndEmbeddedFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString output = dir.filePath("built.xls");
    const QString program = QStringLiteral(KELVARON_BINARY_DIR "/tools/build_template");
    ASSERT_TRUE(QFileInfo::exists(program)) << "build the build_template target first";
    QProcess builder;
    builder.start(program, {output});
    ASSERT_TRUE(builder.waitForFinished(60000));
    // The tool's stderr is attached to the failure message, so a failing build shows its reason.
    ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();

    const std::vector<std::uint8_t> built = readAll(output);
    ASSERT_FALSE(built.empty());
    // A plain byte-for-byte equality check, so any difference, even in a single byte, fails.
    EXPECT_TRUE(built == readAll(kCommitted))
        << "resources/template.xls is not what tools/template_builder builds; rebuild it";
    EXPECT_TRUE(built == embedded());
}

TEST(TemplateWorkbook, EmbeddedTemplateHasTheLayoutTheFillerRelies) {
    // Reads the embedded bytes rather than the committed file. The test above ties the two
    // together.
    const ss::Workbook book = ss::biff8::readWorkbook(workbook::builtInTemplateBytes());
    expectTemplateContent(book);
    const ss::Sheet& sheet = book.sheets()[0];

    // Opened fresh, I11 is the active and only selected cell.
    EXPECT_EQ(sheet.activeCell, (ss::CellRef{10, 8}));
    ASSERT_EQ(sheet.selection.size(), 1u);
    EXPECT_EQ(sheet.selection[0], (ss::Range{10, 8, 10, 8}));

    // The fixed cells are the top-left cells of their blocks (or single cells).
    for (const char* address : {"D3", "D4", "D5", "B8", "F8"}) {
        const ss::CellRef ref = ss::parseCellAddress(address);
        // mergeAt returns the merge holding the cell, or null for a cell in none. Checking its
        // first row and column confirms the address is the top-left cell the filler writes to.
        const ss::Range* block = sheet.mergeAt(ref.row, ref.col);
        ASSERT_NE(block, nullptr) << address;
        EXPECT_EQ(block->firstRow, ref.row) << address;
        EXPECT_EQ(block->firstCol, ref.col) << address;
    }
    EXPECT_EQ(sheet.mergeAt(7, 4), nullptr);  // E8
    // 27 player rows of six single cells, 12 to 38.
    for (int row = 11; row <= 37; ++row)
        for (int col = 1; col <= 6; ++col) {
            // Zero-based rows 11 to 37 and columns 1 to 6 are B12:G38. Each cell must exist as a
            // styled cell and lie outside every merge.
            EXPECT_NE(sheet.find(row, col), nullptr);
            EXPECT_EQ(sheet.mergeAt(row, col), nullptr);
        }

    // The number formats exactly as the designer wrote them.
    const auto formatAt = [&](int row, int col) {
        // Unlike lookOf, this returns the format exactly as stored, escapes included.
        return book.style(sheet.find(row, col)->style).numberFormat;
    };
    // (11, 6) is G12 and (38, 5) is F39 in A1 terms.
    EXPECT_EQ(formatAt(11, 6), "[$-409]d\\-mmm\\-yy;@");
    EXPECT_EQ(formatAt(38, 5), "[<=9999999]###\\-####;\\(###\\)\\ ###\\-####");

    ASSERT_EQ(book.names.size(), 1u);
    EXPECT_EQ(book.names[0].builtin, ss::kBuiltinPrintArea);
    EXPECT_EQ(book.names[0].sheetIndex, 0);
    // The print area spans A1:G47. The sheet name is quoted because it holds a space.
    EXPECT_EQ(book.names[0].formula, "'Team roster'!$A$1:$G$47");

    // Palette position 2 is white: the filler's colour 2.
    EXPECT_EQ(book.color(2 + 7), kWhite);
    EXPECT_FALSE(sheet.showGridlines);
    EXPECT_EQ(sheet.zoomPercent, 100);
    const ss::PageSetup& page = sheet.pageSetup;
    EXPECT_EQ(page.paperSize, 1);
    EXPECT_FALSE(page.landscape);
    EXPECT_TRUE(page.fitToPage);
    EXPECT_EQ(page.fitWidth, 1);
    EXPECT_EQ(page.fitHeight, 1);
    // The scale 78 is stored alongside fitToPage and checked as written.
    EXPECT_EQ(page.scale, 78);
    EXPECT_DOUBLE_EQ(page.leftMargin, 0.5);
    EXPECT_DOUBLE_EQ(page.bottomMargin, 0.5);
    EXPECT_DOUBLE_EQ(page.footerMargin, 0.75);
    EXPECT_TRUE(page.centerHorizontally);
    EXPECT_FALSE(page.printGridlines);
    EXPECT_FALSE(page.printHeadings);
    // Normal is Arial 10; cells without their own style show Century Gothic.
    EXPECT_EQ(book.normalFont().name, "Arial");
    EXPECT_EQ(book.normalFont().heightTwips, 200);
    // Column J (index 9) has a style of its own, from the column default the builder puts on every
    // column.
    ASSERT_TRUE(sheet.column(9).style.has_value());
    EXPECT_EQ(book.style(*sheet.column(9).style).font.name, "Century Gothic");
}

// The template as a peer spreadsheet program re-saved it.
TEST(TemplateWorkbook, OpensTheCopyAPeerProgramSaved) {
    // The fixture is the template as re-saved by another spreadsheet program.
    const std::vector<std::uint8_t> bytes = readAll(kLibreOfficeCopy);
    ASSERT_FALSE(bytes.empty());
    const ss::Workbook book = ss::biff8::readWorkbook(bytes);
    // A slack of 3 lets each column width differ by up to 3/256 of a character.
    expectTemplateContent(book, 3);

    // Saving what was opened writes a file that reads back the same.
    const ss::Workbook again = ss::biff8::readWorkbook(ss::biff8::writeWorkbook(book));
    expectTemplateContent(again, 3);
    const ss::Sheet& a = book.sheets()[0];
    const ss::Sheet& b = again.sheets()[0];
    EXPECT_EQ(a.cellCount(), b.cellCount());
    // Only cells present in the first book are checked, but the equal cell counts above rule out
    // extra cells in the second.
    a.forEachCell([&](int row, int col, const ss::Cell& cell) {
        const ss::Cell* other = b.find(row, col);
        ASSERT_NE(other, nullptr) << ss::cellAddress({row, col});
        EXPECT_EQ(cell.value, other->value) << ss::cellAddress({row, col});
        EXPECT_EQ(cell.formula, other->formula) << ss::cellAddress({row, col});
        // Styles are compared by value, because the written file may number its style ids
        // differently.
        EXPECT_TRUE(book.style(cell.style) == again.style(other->style))
            << ss::cellAddress({row, col});
    });
    EXPECT_EQ(mergesOf(a), mergesOf(b));
    for (int col = 0; col < ss::kMaxColumns; ++col)
        EXPECT_EQ(a.column(col).width, b.column(col).width);
    // Row infos are compared by count only; their heights are covered by expectTemplateContent.
    EXPECT_EQ(a.rowInfos().size(), b.rowInfos().size());
}

// ------------------------------------------------------------ kelvaron template

struct CommandRun {
    int exitCode;
    std::string errors;
};

// Runs the command in-process with both streams captured. Stdout is read only to end its capture
// and is dropped; stderr is returned with the exit code.
CommandRun runTemplate(const std::vector<std::string>& args) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = app::runTemplateCommand(args);
    testing::internal::GetCapturedStdout();
    return {code, testing::internal::GetCapturedStderr()};
}

TEST(TemplateCommand, WritesTheEmbeddedTemplateUnchanged) {
    QTemporaryDir dir;
    // The target name holds a space.
    const QString target = dir.filePath("roster template.xls");
    // An existing, longer file is replaced whole, not overwritten in place.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The 100000-byte file sits in the target's place before the command runs.
    old.write(QByteArray(100000, 'x'));
    old.close();

    const CommandRun run = runTemplate({"--output", target.toStdString()});
    EXPECT_EQ(run.exitCode, app::kExitOk) << run.errors;
    EXPECT_TRUE(readAll(target) == embedded());
    // Exactly one file, hidden ones counted, remains in the folder: the target. No scratch file is
    // left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(TemplateCommand, UsageErrors) {
    // Each case is malformed: no arguments, --output without a value, an unknown option, a bare
    // file name, and --output given twice. Every case must exit with the usage code and print the
    // usage line on stderr.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--output"},
        {"--colour", "x.xls"},
        {"x.xls"},
        {"--output", "a.xls", "--output", "b.xls"}};
    for (const auto& args : cases) {
        const CommandRun run = runTemplate(args);
        EXPECT_EQ(run.exitCode, app::kExitUsage) << testing::PrintToString(args);
        EXPECT_NE(run.errors.find("Usage: kelvaron template --output FILE.xls"), std::string::npos);
    }
}

TEST(TemplateCommand, WriteFailureNamesTheFileAndLeavesNothingBehind) {
    QTemporaryDir dir;
    // A folder that does not exist.
    const std::string missing = dir.filePath("no such folder/out.xls").toStdString();
    // The error text must contain the full path as given.
    CommandRun run = runTemplate({"--output", missing});
    EXPECT_EQ(run.exitCode, app::kExitFailure);
    EXPECT_NE(run.errors.find(missing), std::string::npos) << run.errors;

    // A name taken by a folder: the folder stays and no scratch file is left.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.xls"));
    const std::string taken = dir.filePath("taken.xls").toStdString();
    // Uses the --output=FILE spelling of the option.
    run = runTemplate({"--output=" + taken});
    EXPECT_EQ(run.exitCode, app::kExitFailure);
    EXPECT_NE(run.errors.find(taken), std::string::npos) << run.errors;
    EXPECT_TRUE(QFileInfo(QString::fromStdString(taken)).isDir());
    // No files at all, hidden ones included, are left beside the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

}  // namespace
}  // namespace kelvaron
