/*
 * Implements the two sinks: one appends to a vector, the other gathers small writes before passing
 * them to a file.
 */
#include "base/byte_sink.h"

namespace base {

std::expected<void, IoError> MemorySink::write(std::span<const std::uint8_t> run) {
  bytes.insert(bytes.end(), run.begin(), run.end());
  return {};
}

BufferedFileSink::BufferedFileSink(File& file, std::size_t capacity)
    : file_(file), capacity_(capacity) {
  buffer_.reserve(capacity_);
}

std::expected<void, IoError> BufferedFileSink::write(std::span<const std::uint8_t> bytes) {
  position_ += bytes.size();
  // Flushing first keeps the bytes in order. At capacity 8192 with 8000 buffered, 300 more bytes
  // write out the 8000 and are then buffered alone.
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

std::expected<void, IoError> BufferedFileSink::flush() {
  if (buffer_.empty()) {
    return {};
  }
  auto written = file_.write_all(buffer_);
  // Cleared even after a failure, so a later flush can't repeat bytes already written.
  buffer_.clear();
  return written;
}

}  // namespace base
