#include "app/gui_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace kelvaron::app {

namespace {

using Entry = const GuiModule* (*)();
constexpr const char* kEntryName = "kelvaron_gui_module";
constexpr const char* kModuleName = "kelvaron-gui.so";

// Where the module may be: beside the program (the build tree), then where
// the package installs it, relative to the program's folder.
std::vector<std::filesystem::path> moduleCandidates() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {kModuleName};
    const std::filesystem::path folder = program.parent_path();
    return {folder / kModuleName, folder / KELVARON_MODULE_FROM_PROGRAM / kModuleName};
}

const GuiModule* loadModule() {
    std::string reasons;
    for (const std::filesystem::path& candidate : moduleCandidates()) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error)) {
            reasons += "\n  " + candidate.string() + ": no such file";
            continue;
        }
        // Its unresolved names are the program's own functions, which the
        // program exports for it.
        void* handle = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            reasons += "\n  " + candidate.string() + ": " + dlerror();
            continue;
        }
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, kEntryName));
        if (!entry) {
            reasons += "\n  " + candidate.string() + ": no entry point " + kEntryName;
            continue;
        }
        // Its functions are bound at their first call: one of another
        // build's version could find names missing then.
        const GuiModule* module = entry();
        if (std::string(module->version) == KELVARON_VERSION) return module;
        reasons += "\n  " + candidate.string() + ": version " + module->version +
                   ", the program's is " KELVARON_VERSION;
    }
    std::fprintf(stderr,
                 "kelvaron: the module for windows and pictures (%s) cannot be loaded; the "
                 "installation is incomplete:%s\n",
                 kModuleName, reasons.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

const GuiModule* linkedIn = nullptr;

}  // namespace

const GuiModule& guiModule() {
    if (linkedIn) return *linkedIn;
    static const GuiModule* const module = loadModule();
    return *module;
}

void setGuiModule(const GuiModule& module) { linkedIn = &module; }

}  // namespace kelvaron::app
