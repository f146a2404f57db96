/*
 * Trap runs each numbered statement and turns a caught exception into a TrapReport through
 * describe. It hands the report to a reporter that either shows the "Application Error" box or,
 * made by collectInto, appends it to a caller's vector.
 */
#include "shell/error_trap.h"

#include <new>
#include <stdexcept>

namespace kelvaron::shell {

QString applicationErrorText(const QString& label, int line, const QString& description) {
    return description + QStringLiteral("\r\n") + label + QStringLiteral("at line ") +
           QString::number(line) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") +
           QString::fromLatin1(kSupportEmail);
}

void ReportApplicationError(const QString& label, int line, const QString& description,
                            UserInteraction& ui) {
    ui.messageBox(applicationErrorText(label, line, description), kIconWarning | kOkOnly,
                  QStringLiteral("Application Error"));
}

QString describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

void ReportApplicationError(const TrapReport& report, UserInteraction& ui) {
    ReportApplicationError(report.label, report.line, report.description, ui);
}

Trap::Trap(QString label, UserInteraction& ui)
    : label_(std::move(label)),
      reporter_([&ui](const TrapReport& report) { ReportApplicationError(report, ui); }) {}

void Trap::report(const std::exception_ptr& failure) {
    // The failure is counted before reporting, so the count holds even if the reporter throws.
    ++failures_;
    reporter_(TrapReport{label_, line_, describe(failure)});
}

TrapReporter collectInto(std::vector<TrapReport>& reports) {
    // The vector is captured by reference and must outlive every trap using this reporter.
    return [&reports](const TrapReport& report) { reports.push_back(report); };
}

QString locationLabel(const char* owner, const char* procedure) {
    return QStringLiteral("in %1.%2.%3 ")
        .arg(QString::fromLatin1(kProjectId), QString::fromLatin1(owner),
             QString::fromLatin1(procedure));
}

}  // namespace kelvaron::shell
