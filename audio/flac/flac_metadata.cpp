/*
 * Builds the bodies of FLAC metadata blocks in memory: cover picture, and tags and chapters as
 * KEY=value comments. The two comment lists are joined by the caller and then serialised by
 * vorbis_comment_body. Block type and length headers are not part of the results; write_flac's
 * stream_head adds them.
 */
#include "audio/flac/flac_metadata.h"

#include <fmt/format.h>
#include <sodium.h>

#include <string_view>

#include "audio/export/byte_fields.h"

namespace sound_app::audio {

namespace {

std::string base64(std::span<const std::uint8_t> bytes) {
  const auto variant = sodium_base64_VARIANT_ORIGINAL;
  // The encoded length counts the terminating zero that libsodium writes, so the buffer needs that
  // room until the resize below.
  std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

// Hours are not wrapped: 3,723,004 ms gives 01:02:03.004, and from 100 hours on the first field
// grows wider.
std::string chapter_time(std::uint64_t ms) {
  return fmt::format("{:02}:{:02}:{:02}.{:03}", ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60,
                     ms % 1000);
}

}  // namespace

std::vector<std::uint8_t> flac_picture_block(const Picture& picture) {
  const std::string_view mime = picture.png ? "image/png" : "image/jpeg";
  const auto image = picture.view();
  std::vector<std::uint8_t> block;
  // 32 is the eight four-byte fields: type, MIME length, the five zeros and image length.
  block.reserve(32 + mime.size() + image.size());
  put_u32_be(block, 3);  // front cover
  put_u32_be(block, static_cast<std::uint32_t>(mime.size()));
  put_text(block, mime);
  for (int field = 0; field < 5; ++field) {
    put_u32_be(block, 0);  // description length, width, height, depth, colours
  }
  put_u32_be(block, static_cast<std::uint32_t>(image.size()));
  block.insert(block.end(), image.begin(), image.end());
  return block;
}

std::vector<std::string> chapter_comments(const std::optional<Picture>& picture,
                                          std::span<const Chapter> chapters) {
  std::vector<std::string> comments;
  if (picture) {
    // Comments are text, so the binary block goes in as base64.
    comments.push_back("METADATA_BLOCK_PICTURE=" + base64(flac_picture_block(*picture)));
  }
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    // Numbers follow the position from 1, so an untitled chapter still uses one up and only lacks
    // its NAME comment.
    const std::string number = fmt::format("{:03}", i + 1);
    comments.push_back(fmt::format("CHAPTER{}={}", number, chapter_time(chapters[i].start_ms)));
    if (!chapters[i].title.empty()) {
      comments.push_back(fmt::format("CHAPTER{}NAME={}", number, chapters[i].title));
    }
  }
  return comments;
}

std::vector<std::string> tag_comments(const ExportMetadata& metadata) {
  std::vector<std::string> comments;
  const std::pair<std::string_view, const std::string*> tags[] = {
      {"TITLE", &metadata.title},
      {"ARTIST", &metadata.artist},
      {"ALBUM", &metadata.album},
      {"COMMENT", &metadata.comment},
  };
  for (const auto& [key, value] : tags) {
    if (!value->empty()) {
      comments.push_back(fmt::format("{}={}", key, *value));
    }
  }
  return comments;
}

// Lengths count bytes, not characters. They are little-endian here, unlike the big-endian fields
// of the picture block. An empty list still yields a valid body with count 0.
std::vector<std::uint8_t> vorbis_comment_body(std::span<const std::string> comments) {
  std::vector<std::uint8_t> body;
  put_u32_le(body, static_cast<std::uint32_t>(kVendorText.size()));
  put_text(body, kVendorText);
  put_u32_le(body, static_cast<std::uint32_t>(comments.size()));
  for (const std::string& comment : comments) {
    put_u32_le(body, static_cast<std::uint32_t>(comment.size()));
    put_text(body, comment);
  }
  return body;
}

}  // namespace sound_app::audio
