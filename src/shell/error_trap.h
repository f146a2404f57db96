#pragma once
// The report-and-continue error trap. A trapped procedure reads as its list
// of numbered statements:
//
//     Trap trap("in Kelvaron2021/08/31.Form1.PushButton1_Click ", ui);
//     trap(100, [&] { ... });
//     trap(102, [&] { ... });
//
// A statement that throws is reported in the "Application Error" box with the
// procedure's label, the statement's number and the failure's description,
// and the next statement runs. Helpers throw; they never report on their own.

#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/user_interaction.h"

namespace kelvaron::shell {

// The project identifier that starts every location label.
inline constexpr const char* kProjectId = "Kelvaron2021/08/31";
// The address that completes the report's last line.
inline constexpr const char* kSupportEmail = "support@kelvaron.example";

// The report text: description, CR LF, label, "at line ", number, CR CR,
// and the request to e-mail a screenshot.
QString applicationErrorText(const QString& label, int line, const QString& description);

// Shows the report box (warning icon, OK, title "Application Error").
void ReportApplicationError(const QString& label, int line, const QString& description,
                            UserInteraction& ui);

// One failed statement: the procedure's label, the statement's number and
// the failure's description.
struct TrapReport {
    QString label;
    int line = 0;
    QString description;
    bool operator==(const TrapReport&) const = default;
};
using TrapReporter = std::function<void(const TrapReport&)>;

// Shows the report box for a failed statement.
void ReportApplicationError(const TrapReport& report, UserInteraction& ui);

// A failure's description: what() of a std::exception, as UTF-8.
QString describe(const std::exception_ptr& failure);

class Trap {
  public:
    // Failures are reported in `ui`'s "Application Error" box.
    Trap(QString label, UserInteraction& ui);
    // Failures go to `reporter` (code below the windows collects them).
    Trap(QString label, TrapReporter reporter)
        : label_(std::move(label)), reporter_(std::move(reporter)) {}

    // Runs statement `line`; a failure is reported and the trapped procedure
    // goes on with its next statement.
    template <class Statement>
    void operator()(int line, Statement&& statement) {
        line_ = line;
        try {
            std::forward<Statement>(statement)();
        } catch (...) {
            report(std::current_exception());
        }
    }

    // Reports a failure at the current line (line 0 before any statement).
    void report(const std::exception_ptr& failure);

    int line() const { return line_; }
    int failures() const { return failures_; }
    const QString& label() const { return label_; }

  private:
    QString label_;
    TrapReporter reporter_;
    int line_ = 0;
    int failures_ = 0;
};

// A reporter that appends every report to `reports`.
TrapReporter collectInto(std::vector<TrapReport>& reports);

// The location label of a procedure: "in Kelvaron2021/08/31.<owner>.<procedure> ".
QString locationLabel(const char* owner, const char* procedure);

}  // namespace kelvaron::shell
