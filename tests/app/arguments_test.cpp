// The headless commands' argument parser: the forms a user may type and the
// messages for those it refuses.

#include "app/arguments.h"

#include <gtest/gtest.h>

using kelvaron::app::Arguments;
using kelvaron::app::hasExtension;
using kelvaron::app::OptionSpec;
using kelvaron::app::UsageError;

namespace {

// --output takes a value and has the short form -o; --sample is a flag, so giving it a value is
// refused.
const std::vector<OptionSpec> kOptions{{"--output", true, "-o"}, {"--sample"}};

TEST(Arguments, AcceptsSeparateInlineAndShortValuesAndFlags) {
    // The value may follow as a separate word, inline after '=', or after -o, and options may come
    // in either order.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--output", "a.xls", "--sample"},
          std::vector<std::string>{"--sample", "--output=a.xls"},
          std::vector<std::string>{"-o", "a.xls", "--sample"}}) {
        const Arguments parsed(args, kOptions);
        EXPECT_EQ(parsed.value("--output"), "a.xls");
        EXPECT_TRUE(parsed.has("--sample"));
        EXPECT_FALSE(parsed.helpRequested());
    }
}

TEST(Arguments, RefusesWhatItCannotUseWithAMessageForTheUser) {
    // Each case pairs an argument list with the exact UsageError text; "--output=" with an empty
    // value is refused like a missing value.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"roster.json"}, "unexpected argument roster.json"},
        {{"--output"}, "--output needs a file name"},
        {{"--output="}, "--output needs a file name"},
        {{"--output", "a.xls", "-o", "b.xls"}, "--output given twice"},
        {{"--sample=yes"}, "--sample takes no value"},
    };
    for (const auto& [args, message] : cases) {
        try {
            // Construction alone must throw; if it returns, the case is reported as accepted.
            Arguments(args, kOptions);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(Arguments, OperandsComeInOrderAndAfterDoubleDashEvenWhenTheyLookLikeOptions) {
    // With operands allowed, plain words are collected in order. After "--", even "-c.csv" and
    // "--sample" are operands, so has("--sample") stays false.
    const Arguments parsed({"a.json", "--output", "x.xls", "b.csv", "--", "-c.csv", "--sample"},
                           kOptions, /*takesOperands=*/true);
    EXPECT_EQ(parsed.operands(),
              (std::vector<std::string>{"a.json", "b.csv", "-c.csv", "--sample"}));
    EXPECT_EQ(parsed.value("--output"), "x.xls");
    EXPECT_FALSE(parsed.has("--sample"));
    // Allowing operands does not let an unknown option through before "--".
    EXPECT_THROW(Arguments({"a.json", "-x"}, kOptions, true), UsageError);
}

TEST(Arguments, HelpWinsOverEverythingElse) {
    // -h is reported even after an option that would otherwise be refused.
    EXPECT_TRUE(Arguments({"--bogus", "-h"}, kOptions).helpRequested());
    EXPECT_TRUE(Arguments({"--help"}, kOptions).helpRequested());
}

TEST(Arguments, ExtensionsIgnoreCaseAndFolders) {
    // Case is ignored and only the last path segment counts; a bare "xls" has no extension.
    EXPECT_TRUE(hasExtension("out/Roster.XLS", "xls"));
    EXPECT_FALSE(hasExtension("roster.xlsx", "xls"));
    EXPECT_FALSE(hasExtension("folder.xls/roster", "xls"));
    EXPECT_FALSE(hasExtension("xls", "xls"));
    // json, csv, tsv, txt, xls and xlsx in any case are roster names; ods, xlsm and a name without
    // an extension are not.
    for (const char* name :
         {"team.json", "export.CSV", "roster.tsv", "list.txt", "old.xls", "site.XLSX"})
        EXPECT_TRUE(kelvaron::app::isRosterFileName(name)) << name;
    for (const char* name : {"roster.ods", "roster.xlsm", "roster"})
        EXPECT_FALSE(kelvaron::app::isRosterFileName(name)) << name;
}

}  // namespace
