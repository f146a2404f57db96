/*
 * Parses a headless command's argument list against a table of option specs into a map of given
 * options and a list of operands, and tests file-name extensions. The constructor checks for help
 * first, then walks the arguments left to right, throwing UsageError on the first bad one. The
 * accessors only read what the constructor stored.
 */
#include "app/arguments.h"

#include <algorithm>
#include <cctype>

namespace kelvaron::app {

Arguments::Arguments(const std::vector<std::string>& args, const std::vector<OptionSpec>& options,
                     bool takesOperands) {
    // Help is found anywhere, even after "--" or in a value's place, so "--output -h" requests
    // help.
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) {
            return a == "--help" || a == "-h";
        }) != args.end()) {
        help_ = true;
        return;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Without operands, "--" is looked up as an option and rejected as unknown.
        if (takesOperands && arg == "--") {
            operands_.insert(operands_.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                             args.end());
            break;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only arguments starting with "--" are split, at the first '='. "--team=a=b" gives the
        // value "a=b", while "-o=x" is looked up whole and rejected.
        if (const std::size_t eq = arg.find('=');
            arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const auto spec = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) {
            return o.name == name || (!o.alias.empty() && o.alias == name);
        });
        if (spec == options.end()) {
            // A lone "-" is not treated as an option, so it can be an operand.
            if (arg.size() > 1 && arg[0] == '-') throw UsageError("unknown option " + arg);
            if (!takesOperands) throw UsageError("unexpected argument " + arg);
            operands_.push_back(arg);
            continue;
        }
        std::string value;
        // The next argument is taken even if it begins with '-', so "--output --pdf" gives the
        // value "--pdf". A value missing at the end, or "--output=", stays empty and is rejected.
        if (spec->takesValue) {
            if (inlineValue)
                value = *inlineValue;
            else if (i + 1 < args.size())
                value = args[++i];
            if (value.empty()) throw UsageError(spec->name + " needs " + spec->valueName);
        } else if (inlineValue) {
            throw UsageError(spec->name + " takes no value");
        }
        // Options are keyed by their long name, so "-o a --output b" counts as given twice. Flags
        // are stored with an empty value.
        if (!given_.emplace(spec->name, value).second)
            throw UsageError(spec->name + " given twice");
    }
}

std::optional<std::string> Arguments::value(const std::string& name) const {
    const auto it = given_.find(name);
    if (it == given_.end()) return std::nullopt;
    return it->second;
}

bool hasExtension(const std::string& path, const std::string& extension) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // The dot must come after the last slash, so "v1.2/roster" has no extension. "roster." yields
    // an empty suffix.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string suffix = path.substr(dot + 1);
    return suffix.size() == extension.size() &&
           std::equal(suffix.begin(), suffix.end(), extension.begin(), [](char a, char b) {
               // The casts to unsigned char keep tolower's argument in range for bytes above 127.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool isRosterFileName(const std::string& path) {
    for (const char* extension : {"json", "csv", "tsv", "txt", "xls", "xlsx"})
        if (hasExtension(path, extension)) return true;
    return false;
}

}  // namespace kelvaron::app
