#include "platform/headless/headless_backend.h"

#include <chrono>
#include <thread>

namespace zadiriz {

std::optional<HostEvent> HeadlessBackend::next_event(const ScreenState&, bool wait) {
    while (next_ < script_.size()) {
        const ScriptItem& item = script_[next_++];
        if (item.kind == ScriptItem::Kind::key) return HostEvent{HostEvent::Kind::key, item.key};
        // A wait is real time, so that an idle program can be measured.
        std::this_thread::sleep_for(std::chrono::milliseconds(item.wait_ms));
        clock_seconds_ += item.wait_ms / 1000.0;
    }
    if (wait) throw InputExhausted();
    return std::nullopt;
}

}  // namespace zadiriz
