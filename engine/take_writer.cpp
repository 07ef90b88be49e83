/*
 * Moves captured float samples from the ring into a WAV file until told to stop. run() drives
 * loop(), which takes whole frames, encodes them and buffers them for the file, and then finish(),
 * which pads, writes the final sizes, syncs and closes. An error or exception in either leads to
 * cut_short(), which rebuilds the sizes from the file's real length through repair_wav_sizes()
 * instead of the running byte count. write_sizes() flushes the buffer first, so the header does
 * not count bytes the file lacks.
 */
#include "engine/take_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <chrono>
#include <new>
#include <thread>
#include <vector>

#include "audio/export/pcm_sample.h"
#include "base/log.h"

namespace sound_app::engine {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kWavLimit = std::uint64_t{1} << 32;
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
constexpr std::size_t kRepairWindow = 4096;
constexpr auto kRefreshEvery = 2s;
constexpr auto kIdleSleep = 5ms;

// Lowest byte first, as WAV stores its sizes: 1036 (0x40C) gives 0C 04 00 00.
std::array<std::uint8_t, 4> le32(std::uint64_t value) {
  const auto v = static_cast<std::uint32_t>(value);  // wraps in 32 bits
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

std::uint32_t read_le32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// Compares the four letters without the literal's closing NUL. The caller must make sure that four
// bytes exist from `at` on.
bool has_id(const std::vector<std::uint8_t>& bytes, std::size_t at, const char (&id)[5]) {
  return std::equal(id, id + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Turns a file error into an AudioError, so every step can hand its failure on as one type.
template <typename T>
std::expected<T, base::AudioError> io(std::expected<T, base::IoError> result) {
  if (!result) return std::unexpected(base::AudioError(std::move(result.error())));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

class Writer {
 public:
  explicit Writer(TakeWriterSetup setup)
      : setup_(std::move(setup)), bytes_per_sample_(audio::bytes_per_sample(setup_.format)) {}

  TakeWriterResult run() {
    auto done = guarded([this] { return loop(); });
    if (done) {
      auto summary = guarded([this] { return finish(); });
      if (summary) return *summary;
      return cut_short(std::move(summary.error()));
    }
    return cut_short(std::move(done.error()));
  }

 private:
  // Whatever a step throws (memory running out, at worst) stops the take like a
  // failed write.
  template <typename Step>
  auto guarded(Step step) -> decltype(step()) {
    try {
      return step();
    } catch (const std::bad_alloc&) {
      return std::unexpected(base::AudioError(base::IoError::custom(base::IoErrorKind::OutOfMemory, "out of memory")));
    } catch (...) {
      return std::unexpected(base::AudioError(base::IoError::custom(base::IoErrorKind::Other, "the recording writer failed")));
    }
  }

  std::expected<void, base::AudioError> loop() {
    SampleRing& ring = setup_.capture->samples;
    std::vector<float> samples;
    // Room for a full ring, so the resize in each round needs no new memory.
    samples.reserve(ring.capacity());
    auto last_refresh = now();
    for (;;) {
      if (const auto at = now(); at - last_refresh >= kRefreshEvery) {
        if (auto written = write_sizes(0); !written) return written;
        last_refresh = at;
      }
      // The flag is read before the ring is counted. Samples stored before the stop are then still
      // seen in this round, and the loop ends normally only on a round that found the flag up and
      // no whole frame waiting.
      const bool stop = setup_.stop->load(std::memory_order_acquire);
      std::size_t waiting = ring.waiting(cursor_);
      // Takes whole frames only: 7 waiting stereo samples give 6, and the odd one stays for the
      // next round. Zero channels count as one, so the divisor is valid.
      waiting -= waiting % std::max<std::size_t>(setup_.channels, 1);
      if (waiting == 0) {
        if (stop) return {};
        std::this_thread::sleep_for(kIdleSleep);
        continue;
      }
      samples.resize(waiting);
      ring.read(cursor_, samples);
      // data_size_at + 4 is where the samples begin, so the sum is the file's length after this
      // write, and it must stay below 4,294,967,296. A batch that would reach the limit is left
      // out whole, although it has already been taken from the ring.
      if (setup_.data_size_at + setup_.data_bytes + waiting * bytes_per_sample_ + 4 >= kWavLimit) {
        return std::unexpected(base::AudioError::over_limit("recording reached the 4 GB WAV limit"));
      }
      const std::span<const std::uint8_t> bytes = encode(samples);
      if (auto appended = append(bytes); !appended) return appended;
      setup_.data_bytes += bytes.size();
    }
  }

  std::chrono::steady_clock::time_point now() const {
    return setup_.clock ? setup_.clock->monotonic_now() : std::chrono::steady_clock::now();
  }

  // Float samples on a little-endian machine are their own encoding once the
  // non-finite ones are 0, so they are written as they are; the integer formats
  // go through write_pcm_sample with the take's dither.
  std::span<const std::uint8_t> encode(std::vector<float>& samples) {
    if (setup_.format == audio::PcmDepth::Float32 && std::endian::native == std::endian::little) {
      std::replace_if(samples.begin(), samples.end(), [](float x) { return !std::isfinite(x); }, 0.0f);
      // The span points into `samples` and holds only until the next resize.
      return {reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * sizeof(float)};
    }
    encoded_.clear();
    for (const float sample : samples) {
      audio::write_pcm_sample(encoded_, sample, setup_.format, setup_.dither, false);
    }
    return encoded_;
  }

  std::expected<TakeSummary, base::AudioError> finish() {
    const std::uint64_t frames = setup_.data_bytes / (std::max<std::uint64_t>(setup_.channels, 1) * bytes_per_sample_);
    std::uint64_t pad = 0;
    // RIFF chunks take up an even number of bytes. One mono 24-bit frame is 3 bytes and gets a
    // zero after it, which counts in the RIFF size but not in the data size or the frames.
    if (setup_.data_bytes % 2 == 1) {
      const std::array<std::uint8_t, 1> zero{0};
      if (auto appended = append(zero); !appended) return std::unexpected(appended.error());
      pad = 1;
    }
    if (auto sized = write_sizes(pad); !sized) return std::unexpected(sized.error());
    if (auto synced = io(setup_.file->sync()); !synced) return std::unexpected(synced.error());
    if (auto closed = io(setup_.file->close()); !closed) return std::unexpected(closed.error());
    return TakeSummary{frames, TakeEnd::Finished};
  }

  std::expected<void, base::AudioError> flush() {
    if (buffer_.empty()) return {};
    auto written = io(setup_.file->append(buffer_));
    // Cleared even when the write failed: cut_short() flushes again and must not append the same
    // bytes twice.
    buffer_.clear();
    return written;
  }

  std::expected<void, base::AudioError> append(std::span<const std::uint8_t> bytes) {
    // Earlier bytes go out first, so a large span written straight to the file keeps its order.
    // With 1,000,000 bytes buffered, 60,000 more would pass 1,048,576 and cause a flush.
    if (buffer_.size() + bytes.size() > kBufferBytes) {
      if (auto flushed = flush(); !flushed) return flushed;
    }
    if (bytes.size() >= kBufferBytes) return io(setup_.file->append(bytes));
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return {};
  }

  std::expected<void, base::AudioError> write_sizes(std::uint64_t pad) {
    if (auto flushed = flush(); !flushed) return flushed;
    // The RIFF size leaves out the file's first 8 bytes. With data_size_at 40 and no pad, 1000
    // data bytes make a file of 1044 bytes and a RIFF size of 1036.
    if (auto riff = io(setup_.file->write_at(4, le32(setup_.data_bytes + setup_.data_size_at + pad - 4)));
        !riff) {
      return riff;
    }
    return io(setup_.file->write_at(setup_.data_size_at, le32(setup_.data_bytes)));
  }

  // The buffer goes out first because the repair measures the file. A failure of that flush is
  // ignored, since the error that led here is the one reported.
  TakeWriterResult cut_short(base::AudioError error) {
    (void)flush();
    setup_.capture->closed.store(1, std::memory_order_release);
    ORV_LOG_WARN("audio", "recording cut short: {}", error.message());
    auto repaired = repair_wav_sizes(*setup_.file);
    (void)setup_.file->close();
    if (!repaired) return std::unexpected(std::move(error));
    const TakeEnd end = error.kind() == base::AudioError::Kind::OverLimit ? TakeEnd::LimitReached
                                                                          : TakeEnd::CutShort;
    return TakeSummary{repaired->data_bytes / repaired->block_align, end};
  }

  TakeWriterSetup setup_;
  std::uint64_t bytes_per_sample_;
  SampleRing::Cursor cursor_;
  std::vector<std::uint8_t> buffer_;
  std::vector<std::uint8_t> encoded_;
};

}  // namespace

TakeWriterResult run_take_writer(TakeWriterSetup setup) {
  return Writer(std::move(setup)).run();
}

// Looks only at the first 4096 bytes, so the data chunk's header must lie within them. Nothing is
// written until both the format and the data chunk are found.
std::expected<RepairedSizes, base::AudioError> repair_wav_sizes(TakeFile& file) {
  auto size = io(file.size());
  if (!size) return std::unexpected(size.error());
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(*size, kRepairWindow)));
  auto got = io(file.read_at(0, head));
  if (!got) return std::unexpected(got.error());
  // A read may give fewer bytes than asked for; the bounds below go by what came.
  head.resize(*got);
  if (*size < 12 || head.size() < 12 || !has_id(head, 0, "RIFF") || !has_id(head, 8, "WAVE")) {
    return std::unexpected(base::AudioError::unsupported_format("not a WAV file"));
  }
  std::uint16_t block_align = 0;
  for (std::size_t o = 12;; ) {
    if (o + 8 > head.size()) return std::unexpected(base::AudioError::damaged("no data chunk"));
    const std::uint32_t chunk_size = read_le32(&head[o + 4]);
    if (has_id(head, o, "fmt ")) {
      if (chunk_size < 16) return std::unexpected(base::AudioError::damaged("format chunk too short"));
      if (o + 22 > head.size()) return std::unexpected(base::AudioError::damaged("format chunk cut short"));
      // The block align sits 12 bytes into the chunk's body, which starts at o + 8.
      block_align = static_cast<std::uint16_t>(head[o + 20] | (head[o + 21] << 8));
    } else if (has_id(head, o, "data")) {
      // Without a block align the data can't be cut to whole frames. A format chunk that says 0
      // fails here too.
      if (block_align == 0) return std::unexpected(base::AudioError::damaged("data before format"));
      const std::uint64_t rest = *size > o + 8 ? *size - (o + 8) : 0;
      // The file may be at most 2^32 - 1 bytes long and the samples start at o + 8, hence the 9.
      // With the chunk at 36, a block align of 8 and 1047 bytes in the file, 1003 remain, 1000 are
      // kept and the RIFF size becomes 1036. The 3 bytes left over stay in the file, outside the
      // chunk.
      std::uint64_t data = std::min<std::uint64_t>(rest, kWavLimit - 9 - o);
      data -= data % block_align;
      if (auto riff = io(file.write_at(4, le32(o + data))); !riff) return std::unexpected(riff.error());
      if (auto sized = io(file.write_at(o + 4, le32(data))); !sized) return std::unexpected(sized.error());
      if (auto synced = io(file.sync()); !synced) return std::unexpected(synced.error());
      return RepairedSizes{data, block_align};
    }
    o += 8 + chunk_size + (chunk_size & 1U);
  }
}

}  // namespace sound_app::engine
