/*
 * Tests Trap, which runs numbered statements, catches what each one throws and passes a report on,
 * so later statements still run. Reports go either to a message through the fake user interaction
 * or, with collectInto, into a vector that ReportApplicationError can show later. locationLabel
 * builds the place part of the text from a form and a routine name.
 */
#include "shell/error_trap.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_user_interaction.h"

using namespace kelvaron;

TEST(ErrorTrap, ReportsEachFailedStatementAndContinues) {
    test::FakeUserInteraction ui;
    shell::Trap trap(shell::locationLabel("Form2", "RedrawImage"), ui);
    std::vector<int> ran;
    // The number given with each statement is the line reported if it throws.
    trap(100, [&] { ran.push_back(100); });
    trap(102, [&] { throw std::runtime_error("first"); });
    trap(104, [&] { ran.push_back(104); });
    trap(106, [&] { throw std::runtime_error(""); });
    trap(108, [&] { ran.push_back(108); });

    EXPECT_EQ(ran, (std::vector<int>{100, 104, 108}));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].title, "Application Error");
    EXPECT_EQ(ui.messages[0].style, 48);
    // The text is the description, CR LF, the label, "at line" and the number, then two CRs before
    // the closing request.
    EXPECT_EQ(ui.messages[0].text,
              "first\r\nin Kelvaron2021/08/31.Form2.RedrawImage at line 102\r\r"
              "Please email screenshot of this message to support@kelvaron.example");
    // An empty description gives a message that starts with CR LF.
    EXPECT_TRUE(
        ui.messages[1].text.startsWith("\r\nin Kelvaron2021/08/31.Form2.RedrawImage at line 106"));
}

TEST(ErrorTrap, FailureBeforeAnyStatementReportsLineZero) {
    test::FakeUserInteraction ui;
    shell::Trap trap(shell::locationLabel("Form1", "Form_Load"), ui);
    // report can be called directly with an exception_ptr; since no statement has run, the line is
    // 0.
    trap.report(std::make_exception_ptr(std::runtime_error("early")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(
        ui.messages[0].text.contains("in Kelvaron2021/08/31.Form1.Form_Load at line 0\r\r"));
}

TEST(ErrorTrap, ACollectingTrapGathersTheReportsWithoutAMessageBox) {
    test::FakeUserInteraction ui;
    std::vector<shell::TrapReport> reports;
    const QString label = shell::locationLabel("Invoice", "GenerateReport0");
    // collectInto replaces the message: each failure is stored with label, line and description,
    // and failures() counts them.
    shell::Trap trap(label, shell::collectInto(reports));
    int ran = 0;
    trap(118, [&] { throw std::runtime_error("no template"); });
    trap(120, [&] { ++ran; });
    trap(122, [&] { throw std::runtime_error("Zoë's file"); });

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(trap.failures(), 2);
    EXPECT_EQ(reports, (std::vector<shell::TrapReport>{{label, 118, "no template"},
                                                       {label, 122, "Zoë's file"}}));
    // The label ends with a space, which the text relies on before "at line".
    EXPECT_EQ(label, "in Kelvaron2021/08/31.Invoice.GenerateReport0 ");

    // A collected report shown later reads as one the trap showed itself.
    shell::ReportApplicationError(reports[0], ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    // A collected report shown later builds the same text as applicationErrorText, so both paths
    // read alike.
    EXPECT_EQ(ui.messages[0].text, shell::applicationErrorText(label, 118, "no template"));
    EXPECT_TRUE(ui.messages[0].text.startsWith("no template\r\n" + label + "at line 118\r\r"));
}
