// The .xlsx writer's failures: each says why, and nothing is left behind in
// the temporary folder. (What it writes is checked by openpyxl against
// xlrd's reading of the .xls of the same model: tests/peers/xlsx.cmake.)

#include "spreadsheet/xlsx_write.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

namespace kelvaron {
namespace {

namespace ss = spreadsheet;

ss::Workbook oneSheet() {
    ss::Workbook book;
    ss::Sheet& sheet = book.addSheet("Team roster");
    sheet.at(0, 0).value = ss::Value::fromText("Flying Bears");
    return book;
}

// Runs `f` with TMPDIR set to `folder`, restoring it afterwards.
template <class F>
void withTemporaryFolder(const QString& folder, F f) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", folder.toLocal8Bit().constData(), 1);
    f();
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(XlsxWrite, WritesAZipAndLeavesNoScratchFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    withTemporaryFolder(dir.path(), [&] {
        const std::vector<std::uint8_t> bytes = ss::xlsx::writeWorkbook(oneSheet());
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("PK\x03\x04", 4));
    });
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

TEST(XlsxWrite, FailuresSayWhy) {
    struct Case {
        const char* name;
        ss::Workbook book;
        const char* message;
    };
    ss::Workbook split = oneSheet();
    split.names.push_back(ss::DefinedName{"Print_Area", ss::kBuiltinPrintArea, 0,
                                          "'Team roster'!$A$1:$B$2,'Team roster'!$D$1:$E$2"});
    const Case cases[] = {
        {"NoSheet", ss::Workbook{}, "A workbook needs at least one sheet"},
        {"PrintAreaOfTwoBlocks", split, "The print area of Team roster is not one block of cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ss::xlsx::writeWorkbook(c.book);
            ADD_FAILURE() << "no error";
        } catch (const ss::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kelvaron
