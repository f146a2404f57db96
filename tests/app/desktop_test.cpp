/*
 * Checks that runDesktop, started without a usable display, returns nonzero and writes exactly one
 * line to stderr that mentions "no display" and "kelvaron generate". ScopedEnv sets each case's
 * variables and restores them when the loop iteration ends.
 */
#include "app/desktop.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <string>

using namespace kelvaron;

namespace {

// Sets or unsets an environment variable for the length of a scope.
class ScopedEnv {
  public:
    // Saves the old value and whether the variable was set before changing it; a null value unsets
    // it.
    ScopedEnv(const char* name, const char* value)
        : name_(name), saved_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        // had_ tells an unset variable from an empty one, so an empty original is put back rather
        // than removed.
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    QByteArray saved_;
    bool had_;
};

TEST(Desktop, WithoutADisplayItSaysSoInOneLineAndFails) {
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
    };
    // Each case pairs a platform with no display variable for it, or an empty one; for example,
    // xcb with only WAYLAND_DISPLAY set.
    const Case cases[] = {{nullptr, nullptr, nullptr},
                          {"xcb", nullptr, "wayland-0"},
                          {"xcb", "", nullptr},
                          {"wayland", ":0", nullptr}};
    for (const Case& c : cases) {
        ScopedEnv platform("QT_QPA_PLATFORM", c.platform), display("DISPLAY", c.display),
            wayland("WAYLAND_DISPLAY", c.wayland);
        char name[] = "kelvaron";
        // argv is writable and null-terminated after its argc entries, as a real main receives it.
        char* argv[] = {name, nullptr};
        testing::internal::CaptureStderr();
        EXPECT_NE(app::runDesktop(1, argv), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        // Exactly one newline means the message is a single line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("no display"), std::string::npos) << err;
        EXPECT_NE(err.find("kelvaron generate"), std::string::npos) << err;
    }
}

}  // namespace
