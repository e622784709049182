// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/ending_signals.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>

#if !defined(__EMSCRIPTEN__)
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#endif

namespace zadiriz {

#if defined(__EMSCRIPTEN__)
// The page has no signals: leaving it asks first, as the page itself does.
EndingSignals::EndingSignals() {}
EndingSignals::~EndingSignals() {}
void EndingSignals::set_wake(std::function<void()>) {}
void EndingSignals::end_by(int signal) { std::_Exit(128 + signal); }
#else

namespace {

sigset_t ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&set, signal);
    return set;
}

}  // namespace

EndingSignals::EndingSignals() {
    // The signals that mean nothing to the program but whose default would
    // end it with the drawing lost (the user signals, the timers', I/O's,
    // power's, the real-time ones): ignored, they change nothing. Only
    // where nobody took them first. SIGQUIT, asked for a core, and the
    // faults keep their default.
    const auto ignore = [](int signal) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_DFL)
            ::signal(signal, SIG_IGN);
    };
    for (const int signal : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR})
        ignore(signal);
#if defined(SIGSTKFLT)
    ignore(SIGSTKFLT);
#endif
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) ignore(signal);
    const sigset_t set = ending_signals();
    // Only the watcher's own descriptor stops it, so that no signal from
    // outside can.
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
    signal_fd_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    if (stop_fd_ < 0 || signal_fd_ < 0) {
        // Without them the signals keep their usual effect: the program
        // ends at once, as it would were nobody watching.
        if (stop_fd_ >= 0) ::close(stop_fd_);
        if (signal_fd_ >= 0) ::close(signal_fd_);
        stop_fd_ = signal_fd_ = -1;
        return;
    }
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    watcher_ = std::thread([this] {
        for (;;) {
            pollfd watched[] = {{signal_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (watched[1].revents != 0) return;
            if ((watched[0].revents & POLLIN) == 0) continue;
            signalfd_siginfo info{};
            if (::read(signal_fd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
                continue;
            int none = 0;
            received_.compare_exchange_strong(none, static_cast<int>(info.ssi_signo));
            const std::lock_guard lock(wake_mutex_);
            if (wake_) wake_();
        }
    });
}

EndingSignals::~EndingSignals() {
    if (!watcher_.joinable()) return;
    const std::uint64_t stop = 1;
    ssize_t written;
    do written = ::write(stop_fd_, &stop, sizeof stop);
    while (written < 0 && errno == EINTR);
    watcher_.join();
    ::close(stop_fd_);
    ::close(signal_fd_);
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
