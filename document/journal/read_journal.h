#pragma once

// Reading a tab's journal folder back: its "state.json" and chunk files under
// the reader's limits, verified as a session file is, with what the tab kept
// of its source file.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>
#include <vector>

#include "audio/decoded_audio.h"
#include "audio/open_error.h"
#include "audio/wav_metadata.h"
#include "document/history/document_tab.h"
#include "document/session_file/project_file_error.h"
#include "document/session_file/verify_container.h"

namespace sound_app::document {

struct JournalLimits {
  static constexpr std::uint64_t kState = 553'648'128;
  static constexpr std::uint64_t kChunks = 200'000;
  static constexpr std::uint64_t kChunk = std::uint64_t{2} * 1024 * 1024 * 1024;
  static constexpr std::uint64_t kTotal = std::uint64_t{4} * 1024 * 1024 * 1024;
  static constexpr std::size_t kCarriedChunks = 8;
  static constexpr std::uint64_t kCarriedBytes = 16 * 1024 * 1024;
};

// Adds a chunk file's size to the running total, which stops at the largest
// 64-bit value; above JournalLimits::kTotal: Limit "{} bytes of chunks".
[[nodiscard]] std::expected<void, ProjectFileError> add_chunk_bytes(std::uint64_t& total, std::uint64_t size);

// The folder's "state.json" and its chunk files, verified against the manifest.
[[nodiscard]] std::expected<VerifiedContainer, ProjectFileError> read_journal_container(
    const std::filesystem::path& folder);

// What a journal kept of a single file's source: its four tag texts (cut to
// 16384 characters; no picture) and up to eight of its "bext" and "iXML"
// chunks within 16 MiB.
struct CarriedSource {
  audio::Tags tags;
  std::vector<audio::CarriedChunk> chunks;
  bool operator==(const CarriedSource&) const = default;
};

// Takes the key "carried" out of a document object and reads it against the
// verified chunks; pieces that do not hold up are left out.
CarriedSource take_carried(Json& document, const ChunkTable& chunks);

// A tab's journal folder as the head of a new tab named "{name} (recovered)":
// no path, saved as nothing yet, changed at `now`.
[[nodiscard]] std::expected<DocumentTab, audio::OpenError> read_journal(const std::filesystem::path& folder,
                                                                        std::string_view name, Instant now);

}  // namespace sound_app::document
