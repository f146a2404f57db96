/*
 * Carries SIGTERM, SIGHUP and SIGINT into the event loop through a pipe. The handler writes one
 * byte, and a socket notifier on the read end calls the callback on the notifier's thread. The
 * pipe ends are globals because the handler cannot reach the object.
 */
#include "app/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace kelvaron::app {

namespace {

constexpr std::array kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's ends; -1 while no EndSignals exists.
int g_readEnd = -1;
volatile sig_atomic_t g_writeEnd = -1;
std::array<struct sigaction, kEndSignals.size()> g_previous{};

// Only what is safe in a signal handler: one write, errno kept.
extern "C" void noteSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (g_writeEnd >= 0) [[maybe_unused]]
        const ssize_t written = write(g_writeEnd, &number, 1);
    errno = savedErrno;
}

}  // namespace

EndSignals::EndSignals(std::function<void(int)> ended) : ended_(std::move(ended)) {
    if (g_readEnd >= 0) return;  // another one is listening
    int ends[2];
    // The pipe is non-blocking, so a full pipe makes the handler's write fail rather than hang,
    // and the read loop ends once the pipe is empty.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(g_readEnd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        unsigned char number = 0;
        while (read(g_readEnd, &number, 1) == 1)
            if (ended_) ended_(number);
    });
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        sigaction(kEndSignals[i], &action, &g_previous[i]);
}

EndSignals::~EndSignals() {
    if (!notifier_) return;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        sigaction(kEndSignals[i], &g_previous[i], nullptr);
    notifier_.reset();
    const int writeEnd = g_writeEnd;
    // The write end is marked -1 before it is closed, so a signal arriving meanwhile does not
    // write to a closed descriptor.
    g_writeEnd = -1;
    close(writeEnd);
    close(g_readEnd);
    g_readEnd = -1;
}

}  // namespace kelvaron::app
