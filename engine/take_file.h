#pragma once

// The take file as the take writer sees it: appends at the end, writes and reads
// at an offset, its size and a full sync. The writer keeps one open descriptor
// from start to finish and repairs through it, never by reopening the path
// (which could have been swapped for a link meanwhile).

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>

#include "base/file.h"
#include "base/io_error.h"

namespace sound_app::engine {

class TakeFile {
 public:
  virtual ~TakeFile() = default;
  [[nodiscard]] virtual std::expected<void, base::IoError> append(
      std::span<const std::uint8_t> bytes) = 0;
  [[nodiscard]] virtual std::expected<void, base::IoError> write_at(
      std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // Reads up to the buffer's size from `offset`; fewer at the end of the file.
  [[nodiscard]] virtual std::expected<std::size_t, base::IoError> read_at(
      std::uint64_t offset, std::span<std::uint8_t> buffer) = 0;
  [[nodiscard]] virtual std::expected<std::uint64_t, base::IoError> size() = 0;
  // Forces the file to stable storage (platform::full_sync).
  [[nodiscard]] virtual std::expected<void, base::IoError> sync() = 0;
  [[nodiscard]] virtual std::expected<void, base::IoError> close() = 0;
};

// The take file on its own descriptor.
class DescriptorTakeFile final : public TakeFile {
 public:
  explicit DescriptorTakeFile(base::File file) : file_(std::move(file)) {}

  std::expected<void, base::IoError> append(std::span<const std::uint8_t> bytes) override;
  std::expected<void, base::IoError> write_at(std::uint64_t offset,
                                              std::span<const std::uint8_t> bytes) override;
  std::expected<std::size_t, base::IoError> read_at(std::uint64_t offset,
                                                    std::span<std::uint8_t> buffer) override;
  std::expected<std::uint64_t, base::IoError> size() override;
  std::expected<void, base::IoError> sync() override;
  std::expected<void, base::IoError> close() override;

 private:
  base::File file_;
};

// Creates a new take file (never an existing one, never through a link) holding
// the 44-byte header of 32-bit float samples of `channels` channels at `rate`,
// and an empty data chunk whose size field is at offset 40.
[[nodiscard]] std::expected<std::unique_ptr<TakeFile>, base::IoError> create_take_file(
    const std::filesystem::path& path, std::uint32_t rate, std::uint16_t channels);

}  // namespace sound_app::engine
