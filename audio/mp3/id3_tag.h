#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "audio/export/export_metadata.h"

namespace sound_app::audio {

// Most chapters an MP3's table of contents lists (its count is one byte).
inline constexpr std::size_t kMaxId3Chapters = 255;

// An ID3v2.3 tag of TIT2, TPE1, TALB, COMM, APIC, CTOC and CHAP frames for the
// tags, the cover and the chapters that are present; empty when there is no
// frame at all. Beyond 255 chapters the 255th ends where the last one ends.
std::vector<std::uint8_t> id3_tag(const ExportMetadata& metadata, std::span<const Chapter> chapters);

}  // namespace sound_app::audio
