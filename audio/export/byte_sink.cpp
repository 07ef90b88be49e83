/*
 * Passes bytes on to memory or a file; BufferedFileSink holds small writes back until the next one
 * would not fit, so the last ones need a flush.
 */
#include "audio/export/byte_sink.h"

namespace sound_app::audio {

std::expected<void, base::AudioError> emit(ByteSink& sink, std::span<const std::uint8_t> bytes) {
  if (auto written = sink.write(bytes); !written) {
    return std::unexpected(base::AudioError(std::move(written).error()));
  }
  return {};
}

std::expected<void, base::IoError> MemorySink::write(std::span<const std::uint8_t> run) {
  bytes.insert(bytes.end(), run.begin(), run.end());
  return {};
}

BufferedFileSink::BufferedFileSink(base::File& file, std::size_t capacity)
    : file_(file), capacity_(capacity) {
  buffer_.reserve(capacity_);
}

std::expected<void, base::IoError> BufferedFileSink::write(std::span<const std::uint8_t> bytes) {
  // What is held goes out first, so a large run written directly below cannot overtake it.
  if (buffer_.size() + bytes.size() > capacity_) {
    if (auto flushed = flush(); !flushed) {
      return flushed;
    }
  }
  if (bytes.size() >= capacity_) {
    return file_.write_all(bytes);
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return {};
}

std::expected<void, base::IoError> BufferedFileSink::flush() {
  if (buffer_.empty()) {
    return {};
  }
  auto written = file_.write_all(buffer_);
  // Dropped even after a failed write, so a later flush does not send the same bytes again.
  buffer_.clear();
  return written;
}

}  // namespace sound_app::audio
