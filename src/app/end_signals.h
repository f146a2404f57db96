#pragma once
// The signals that ask a desktop program to end (SIGTERM at shutdown or from
// `kill`, SIGHUP when the session's terminal goes, SIGINT from Ctrl+C) reach
// the event loop as an ordinary event: the handler only writes the signal's
// number into a pipe, and a socket notifier on the pipe's other end calls
// `ended` on the window's thread, where the roster can be saved.

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace kelvaron::app {

class EndSignals {
  public:
    // One at a time: the handlers write into this object's pipe until it goes,
    // and then the signals' earlier handlers are back.
    explicit EndSignals(std::function<void(int signal)> ended);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // False when the pipe could not be made (the signals then keep their
    // default action).
    bool active() const { return notifier_ != nullptr; }

  private:
    std::function<void(int)> ended_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kelvaron::app
