#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/export/export_metadata.h"
#include "audio/picture.h"

namespace sound_app::audio {

// The vendor text of the comment blocks that this program writes.
inline constexpr std::string_view kVendorText = "audio-core";

// The body of a FLAC PICTURE block: a front cover of the picture's MIME type,
// no description, no sizes, then the image bytes.
std::vector<std::uint8_t> flac_picture_block(const Picture& picture);

// The comments that carry a cover picture (METADATA_BLOCK_PICTURE, first, when
// one is given) and chapters (CHAPTER001=00:00:00.000, CHAPTER001NAME=Intro, ...).
std::vector<std::string> chapter_comments(const std::optional<Picture>& picture,
                                          std::span<const Chapter> chapters);

// "TITLE=", "ARTIST=", "ALBUM=" and "COMMENT=" comments for the tags that are
// not empty, in this order.
std::vector<std::string> tag_comments(const ExportMetadata& metadata);

// A Vorbis comment body: the vendor text and the comments, lengths as
// little-endian u32, no framing bit.
std::vector<std::uint8_t> vorbis_comment_body(std::span<const std::string> comments);

}  // namespace sound_app::audio
