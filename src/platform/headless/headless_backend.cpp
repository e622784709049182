// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/headless_backend.h"

#include <chrono>

namespace zadiriz {

std::optional<HostEvent> HeadlessBackend::next_event(const ScreenState&, bool wait) {
    while (next_ < script_.size()) {
        const ScriptItem& item = script_[next_++];
        if (item.kind == ScriptItem::Kind::key) return HostEvent{HostEvent::Kind::key, item.key};
        // A wait is real time, so that an idle program can be measured;
        // wake_up cuts it short.
        std::unique_lock lock(wake_mutex_);
        const bool woken = wake_.wait_for(lock, std::chrono::milliseconds(item.wait_ms),
                                          [this] { return woken_; });
        woken_ = false;
        lock.unlock();
        clock_seconds_ += item.wait_ms / 1000.0;
        if (woken) return HostEvent{HostEvent::Kind::wake, {}};
    }
    if (wait) throw InputExhausted();
    return std::nullopt;
}

}  // namespace zadiriz
