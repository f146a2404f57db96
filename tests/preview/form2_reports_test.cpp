// The preview window's report table: labels and shared lines as the window
// has always shown them.

#include "preview/form2_reports.h"

#include <gtest/gtest.h>

#include <set>

using namespace kelvaron;
using preview::reports::kReports;

TEST(Form2Reports, EveryProcedureHasItsOwnLabelAndOnlyTheReleaseSharesLines) {
    std::set<QString> labels;
    for (const auto& procedure : kReports.procedures) {
        const QString label = kReports.label(procedure.procedure);
        EXPECT_TRUE(label.startsWith("in Kelvaron2021/08/31.Form2.")) << label.toStdString();
        EXPECT_TRUE(labels.insert(label).second) << label.toStdString();
    }
    // Releasing the picture of a grown table sets the bars under the same
    // numbers as the percentages do.
    const QString release = QStringLiteral("in Kelvaron2021/08/31.Form2.Picture1_MouseUp ");
    EXPECT_EQ(kReports.sharedLines(),
              (std::vector<std::pair<QString, int>>{{release, 104}, {release, 106}}));
}
