// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/ending_signals.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>

namespace zadiriz {

#if defined(__EMSCRIPTEN__)
// The page has no signals: leaving it asks first, as the page itself does.
EndingSignals::EndingSignals() {}
EndingSignals::~EndingSignals() {}
void EndingSignals::set_wake(std::function<void()>) {}
void EndingSignals::end_by(int signal) { std::_Exit(128 + signal); }
#else

namespace {

// SIGUSR2 only stops the watcher when the program ends without a signal.
sigset_t watched_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGUSR2}) sigaddset(&set, signal);
    return set;
}

}  // namespace

EndingSignals::EndingSignals() {
    const sigset_t set = watched_signals();
    // Blocked before the watcher starts, because the thread inherits this mask and sigwait needs
    // its signals blocked.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    watcher_ = std::thread([this, set] {
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            if (signal == SIGUSR2) return;
            int none = 0;
            // Only the first signal is kept: a SIGINT after a SIGTERM leaves SIGTERM's number. It
            // is stored before the wake call, so the woken code can see it.
            received_.compare_exchange_strong(none, signal);
            // Held during the call, so set_wake returns only when no older callback is running. A
            // callback that itself called set_wake would deadlock.
            const std::lock_guard lock(wake_mutex_);
            if (wake_) wake_();
        }
    });
}

EndingSignals::~EndingSignals() {
    // Stays pending until the watcher's next sigwait; the join then keeps the members alive until
    // the thread is done with them.
    pthread_kill(watcher_.native_handle(), SIGUSR2);
    watcher_.join();
}

void EndingSignals::set_wake(std::function<void()> wake) {
    const std::lock_guard lock(wake_mutex_);
    wake_ = std::move(wake);
}

void EndingSignals::end_by(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // The constructor's mask would otherwise leave the raised signal pending, and the process
    // would go on to _Exit.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}
#endif

}  // namespace zadiriz
