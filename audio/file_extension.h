#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sound_app::audio {

// The bytes after the last dot of the path's last component, when that dot is
// not the component's first character: take.1.wav has "wav", .wav has none,
// "song." has the empty extension.
std::optional<std::string> file_extension(const std::filesystem::path& path);

// The extension with ASCII letters lower-cased; other bytes are kept, so an
// extension that is not valid UTF-8 never equals an ASCII name.
std::optional<std::string> lower_case_extension(const std::filesystem::path& path);

// The format guess handed to the decoders: the lower-cased extension when it
// is valid UTF-8, else none.
std::optional<std::string> decoder_hint(const std::filesystem::path& path);

}  // namespace sound_app::audio
