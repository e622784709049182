// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/row_relay.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace zadiriz {

RowRelay::~RowRelay() { finish(); }

void RowRelay::begin(const PngHeader& header) {
    sink_.begin(header);
    relayed_ = static_cast<long long>(header.width) * header.height >= smallest_relayed;
    if (!relayed_) return;
    row_bytes_ =
        static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.channels) +
        extra_bytes_;
    ring_.resize(row_bytes_ * ring_rows);
    ring_y_.resize(ring_rows);
    try {
        thread_ = std::thread([this] { pass_on(); });
    } catch (const std::system_error&) {
        relayed_ = false;  // no thread to be had: the rows go straight on
    }
}

void RowRelay::row(int y, const std::uint8_t* pixels) {
    if (!relayed_) return sink_.row(y, pixels);
    std::memcpy(next_row(), pixels, row_bytes_);
    row_filled(y);
}

std::uint8_t* RowRelay::next_row() {
    std::unique_lock lock(mutex_);
    if (written_ - read_ == ring_rows) {
        decoder_waits_ = true;
        changed_.wait(lock, [this] { return written_ - read_ < ring_rows; });
        decoder_waits_ = false;
    }
    // The slot is the decoder's alone until `written_` passes it.
    return ring_.data() + (written_ % ring_rows) * row_bytes_;
}

void RowRelay::row_filled(int y) {
    std::unique_lock lock(mutex_);
    ring_y_[written_ % ring_rows] = y;
    ++written_;
    // Waking costs a system call: only a thread that waits is woken, and
    // only once there are a few rows for it, so that a decoder faster than
    // what takes its rows does not wake it for each.
    const bool wake = passer_waits_ && written_ - read_ >= rows_for_a_wake;
    lock.unlock();
    if (wake) changed_.notify_all();
}

void RowRelay::pass_on() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (read_ == written_ && !ended_) {
            passer_waits_ = true;
            changed_.wait(lock, [this] { return read_ < written_ || ended_; });
            passer_waits_ = false;
        }
        if (read_ == written_) return;
        const std::size_t available = written_;
        lock.unlock();
        for (std::size_t at = read_; at < available; ++at) {
            const std::size_t slot = at % ring_rows;
            sink_.row(ring_y_[slot], ring_.data() + slot * row_bytes_);
        }
        lock.lock();
        read_ = available;
        if (decoder_waits_) changed_.notify_all();
    }
}

void RowRelay::finish() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

}  // namespace zadiriz
