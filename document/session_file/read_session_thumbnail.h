#pragma once

// The picture a session file carries for the start screen's cards.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace sound_app::document {

// The bytes of the "thumbnail.png" entry of the session file at `path`; none, without a
// message, for a missing or unreadable file, one that is no container of the session family
// (another kind of the family, such as a journal, is read), one whose directory or declared
// sizes pass the session reader's limits (checked before anything is unpacked), or one without
// a thumbnail. Reads only that file and touches no other state, so it
// may run on any thread.
std::optional<std::vector<std::uint8_t>> read_session_thumbnail(const std::filesystem::path& path);

// The same for a session file's bytes held in memory (a sample the program carries).
std::optional<std::vector<std::uint8_t>> read_container_thumbnail(std::span<const std::uint8_t> bytes);

}  // namespace sound_app::document
