// SPDX-License-Identifier: GPL-2.0-or-later
// SIGTERM, SIGHUP and SIGINT (a kill, a logout, a closed terminal) end the
// program, but only once it has kept what would be lost. They are taken on
// a thread of their own, never inside the program's code: the program sees
// the signal's number at its next key wait or pause and unwinds from there,
// through the back-end's finish() and destructors, before the signal ends
// the process (end_by). The signals the program gives no meaning to and
// whose default would end it (SIGUSR1, SIGUSR2, SIGALRM, the real-time
// ones...) are ignored; the watcher is stopped only by a descriptor of its
// own.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace zadiriz {

class EndingSignals {
  public:
    // Blocks the three signals in the calling thread and so in every thread
    // it starts later: make it first in main, before any other thread.
    EndingSignals();
    // Stops the watcher; the three signals stay blocked, so one that comes
    // later waits for end_by or the process's exit.
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // The signal that came, 0 while none has.
    const std::atomic<int>& received() const { return received_; }
    // Called on the signals' thread when one comes, so that a wait can wake.
    void set_wake(std::function<void()> wake);

    // Ends the process as `signal` ends it when nobody catches it, so the
    // caller sees the usual status.
    [[noreturn]] static void end_by(int signal);

  private:
    std::atomic<int> received_{0};
    std::mutex wake_mutex_;
    std::function<void()> wake_;
#if !defined(__EMSCRIPTEN__)
    // The signals as they come, and the watcher's stop order.
    int signal_fd_ = -1;
    int stop_fd_ = -1;
#endif
    std::thread watcher_;
};

}  // namespace zadiriz
