/*
 * Gathers small writes in memory and passes them to the file in order, flushing before a write
 * that does not fit.
 */
#include "document/zip/byte_sink.h"

namespace sound_app::document::zip {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

std::expected<void, base::IoError> FileSink::write(std::span<const std::uint8_t> bytes) {
  position_ += bytes.size();
  if (buffer_.size() + bytes.size() <= kBufferSize) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return {};
  }
  // Earlier bytes must reach the file first, or a large write sent directly would overtake them.
  if (auto flushed = flush(); !flushed) {
    return flushed;
  }
  if (bytes.size() < kBufferSize) {
    buffer_.assign(bytes.begin(), bytes.end());
    return {};
  }
  return file_.write_all(bytes);
}

std::expected<void, base::IoError> FileSink::flush() {
  if (buffer_.empty()) {
    return {};
  }
  auto written = file_.write_all(buffer_);
  buffer_.clear();
  return written;
}

}  // namespace sound_app::document::zip
