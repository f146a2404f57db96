#include <stdexcept>

#include <gtest/gtest.h>

#include "fake_user_interaction.h"
#include "shell/error_trap.h"

using namespace kelvaron;

TEST(ErrorTrap, ReportsEachFailedStatementAndContinues) {
    test::FakeUserInteraction ui;
    shell::Trap trap(shell::locationLabel("Form2", "RedrawImage"));
    std::vector<int> ran;
    trap(100, [&] { ran.push_back(100); });
    trap(102, [&] { throw std::runtime_error("first"); });
    trap(104, [&] { ran.push_back(104); });
    trap(106, [&] { throw std::runtime_error(""); });
    trap(108, [&] { ran.push_back(108); });

    EXPECT_EQ(ran, (std::vector<int>{100, 104, 108}));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].title, "Application Error");
    EXPECT_EQ(ui.messages[0].style, 48);
    EXPECT_EQ(ui.messages[0].text,
              "first\r\nin Kelvaron2021/08/31.Form2.RedrawImage at line 102\r\r"
              "Please email screenshot of this message to support@kelvaron.example");
    // An empty description gives a message that starts with CR LF.
    EXPECT_TRUE(ui.messages[1].text.startsWith("\r\nin Kelvaron2021/08/31.Form2.RedrawImage at line 106"));
}

TEST(ErrorTrap, FailureBeforeAnyStatementReportsLineZero) {
    test::FakeUserInteraction ui;
    shell::Trap trap(shell::locationLabel("Form1", "Form_Load"));
    trap.report(std::make_exception_ptr(std::runtime_error("early")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains("in Kelvaron2021/08/31.Form1.Form_Load at line 0\r\r"));
}
