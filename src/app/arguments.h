#pragma once
// The one argument parser of the headless commands: "--name value",
// "--name=value", short aliases ("-o value"), flags, "--help"/"-h", and,
// for commands that take them, operands (file names; after "--" every
// argument is one).
// A usage error throws UsageError with a message for the user.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvaron::app {

// Exit codes of the headless commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct OptionSpec {
    std::string name;                       // "--output"
    bool takesValue = false;                // "--output FILE" rather than a flag
    std::string alias = {};                 // "-o"
    std::string valueName = "a file name";  // for "--output needs a file name"
};

class Arguments {
  public:
    // Parses `args`. Throws UsageError for an unknown option, an operand
    // when `takesOperands` is false, a missing or empty value, or an option
    // given twice.
    Arguments(const std::vector<std::string>& args, const std::vector<OptionSpec>& options,
              bool takesOperands = false);

    // True when --help or -h was given (the other arguments are not checked then).
    bool helpRequested() const { return help_; }
    bool has(const std::string& name) const { return given_.count(name) > 0; }
    std::optional<std::string> value(const std::string& name) const;
    // The arguments that are not options, in order.
    const std::vector<std::string>& operands() const { return operands_; }

  private:
    bool help_ = false;
    std::vector<std::string> operands_;
    std::map<std::string, std::string> given_;
};

// True when `path` ends in ".<extension>", ignoring case.
bool hasExtension(const std::string& path, const std::string& extension);

// True for the names of the roster files a command reads: .json, .csv,
// .tsv, .txt, .xls and .xlsx.
bool isRosterFileName(const std::string& path);

}  // namespace kelvaron::app
