// SPDX-License-Identifier: GPL-2.0-or-later
// Passes a PNG's rows on to another sink from a thread of its own, so that
// decoding a large image (inflating and unfiltering, which cannot be split)
// and what is done with its rows run side by side.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "convert/png_reader.h"

namespace zadiriz {

class RowRelay final : public PngRowSink {
  public:
    // Images of fewer pixels go straight to `sink`: a thread would cost more
    // than it saves.
    static constexpr long long smallest_relayed = 1'000'000;

    // `extra_bytes` more than a row of pixels are passed on with each row
    // (a filtered row's filter type).
    explicit RowRelay(PngRowSink& sink, std::size_t extra_bytes = 0)
        : sink_(sink), extra_bytes_(extra_bytes) {}
    // Waits for the rows handed on so far.
    ~RowRelay() override;

    bool wants_indices(const PngHeader& header) override { return sink_.wants_indices(header); }
    void begin(const PngHeader& header) override;
    void row(int y, const std::uint8_t* pixels) override;
    PngRowSink& worker() override { return sink_.worker(); }
    // Where the next row is to be written instead of handing it to row(),
    // when the image is relayed (relayed()); row_filled() then passes it on.
    bool relayed() const { return relayed_; }
    std::uint8_t* next_row();
    void row_filled(int y);
    // Returns once `sink` has had every row handed on; call it before
    // looking at what the sink made.
    void finish();

  private:
    void pass_on();

    PngRowSink& sink_;
    std::size_t extra_bytes_ = 0;
    bool relayed_ = false;
    std::size_t row_bytes_ = 0;
    // A ring of rows: the decoder fills them at `written_`, the thread
    // empties them at `read_`.
    static constexpr std::size_t ring_rows = 64;
    static constexpr std::size_t rows_for_a_wake = 16;
    std::vector<std::uint8_t> ring_;
    std::vector<int> ring_y_;
    std::size_t written_ = 0;
    std::size_t read_ = 0;
    bool ended_ = false;
    bool decoder_waits_ = false;
    bool passer_waits_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

}  // namespace zadiriz
