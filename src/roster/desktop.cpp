#include "roster/desktop.h"

#include <cstdio>

namespace kelvaron::roster {

int runDesktop(int, char**) {
    std::fputs("kelvaron: the desktop program is not built yet\n", stderr);
    return 1;
}

}  // namespace kelvaron::roster
