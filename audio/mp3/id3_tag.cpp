/*
 * Builds a complete ID3v2.3 tag in memory, from the innermost bytes outwards. Each frame's data is
 * gathered first and put_frame then writes it behind a header, because the header holds the data's
 * size; the tag header is likewise made once the frames are in place. A chapter frame nests a
 * title frame in its own data, and chapter_element_id ties the table of contents to the chapter
 * frames.
 */
#include "audio/mp3/id3_tag.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "audio/export/byte_fields.h"
#include "base/utf8_chars.h"
#include "base/utf8_lossy.h"

namespace sound_app::audio {

namespace {

using Bytes = std::vector<std::uint8_t>;

// FF FE and the text as UTF-16 little-endian, surrogate pairs beyond U+FFFF.
void put_utf16(Bytes& out, std::string_view utf8) {
  out.push_back(0xFF);
  out.push_back(0xFE);
  base::for_each_char(base::utf8_lossy(utf8), [&](char32_t c, std::string_view) {
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
      c -= 0x10000;
      put_u16_le(out, 0xD800 + (c >> 10));
      put_u16_le(out, 0xDC00 + (c & 0x3FF));
    } else {
      put_u16_le(out, c);
    }
    return true;
  });
}

void put_frame(Bytes& out, std::string_view id, const Bytes& data) {
  put_text(out, id);
  // The size leaves out the ten header bytes and is a plain 32-bit number, unlike the tag's own
  // size. The two zero bytes after it are the flags.
  put_u32_be(out, static_cast<std::uint32_t>(data.size()));
  out.push_back(0);
  out.push_back(0);
  out.insert(out.end(), data.begin(), data.end());
}

Bytes text_frame_data(std::string_view text) {
  Bytes data{0x01};
  put_utf16(data, text);
  return data;
}

std::uint32_t saturated_u32(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

std::string chapter_element_id(std::size_t index) { return "ch" + std::to_string(index); }

}  // namespace

std::vector<std::uint8_t> id3_tag(const ExportMetadata& metadata, std::span<const Chapter> chapters) {
  Bytes frames;
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"TIT2", &metadata.title}, {"TPE1", &metadata.artist}, {"TALB", &metadata.album}};
  for (const auto& [id, text] : texts) {
    if (!text->empty()) {
      put_frame(frames, id, text_frame_data(*text));
    }
  }
  if (!metadata.comment.empty()) {
    // Encoding 1 (UTF-16 with a byte order mark), the language, then an empty description: a mark
    // and a two-byte terminator.
    Bytes data{0x01, 'e', 'n', 'g', 0xFF, 0xFE, 0x00, 0x00};
    put_utf16(data, metadata.comment);
    put_frame(frames, "COMM", data);
  }
  if (metadata.picture) {
    Bytes data{0x00};
    put_text(data, metadata.picture->png ? "image/png" : "image/jpeg");
    // The first zero ends the MIME type, 3 is the front cover type and the last zero is an empty
    // description.
    data.insert(data.end(), {0x00, 0x03, 0x00});
    const auto image = metadata.picture->view();
    data.insert(data.end(), image.begin(), image.end());
    put_frame(frames, "APIC", data);
  }
  const std::size_t written = std::min(chapters.size(), kMaxId3Chapters);
  if (written > 0) {
    // Flags 3 mark the table as top-level and its entries as ordered.
    Bytes toc{'t', 'o', 'c', 0x00, 0x03, static_cast<std::uint8_t>(written)};
    for (std::size_t i = 0; i < written; ++i) {
      put_text(toc, chapter_element_id(i));
      toc.push_back(0x00);
    }
    put_frame(frames, "CTOC", toc);
    for (std::size_t i = 0; i < written; ++i) {
      const Chapter& chapter = chapters[i];
      // Of 300 chapters, index 254 is the last one written and takes the end of index 299.
      const std::uint64_t end_ms = i + 1 == written ? chapters.back().end_ms : chapter.end_ms;
      Bytes data;
      put_text(data, chapter_element_id(i));
      data.push_back(0x00);
      put_u32_be(data, saturated_u32(chapter.start_ms));
      put_u32_be(data, saturated_u32(end_ms));
      // All ones in both byte offsets tell readers to go by the times.
      put_u32_be(data, 0xFFFFFFFF);
      put_u32_be(data, 0xFFFFFFFF);
      if (!chapter.title.empty()) {
        put_frame(data, "TIT2", text_frame_data(chapter.title));
      }
      put_frame(frames, "CHAP", data);
    }
  }
  if (frames.empty()) {
    return {};
  }
  Bytes tag{'I', 'D', '3', 3, 0, 0};
  const auto size = static_cast<std::uint32_t>(frames.size());
  // Seven bits go into each byte, so no size byte has its top bit set: 300 becomes 00 00 02 2C.
  for (int shift = 21; shift >= 0; shift -= 7) {
    tag.push_back(static_cast<std::uint8_t>((size >> shift) & 0x7F));
  }
  tag.insert(tag.end(), frames.begin(), frames.end());
  return tag;
}

}  // namespace sound_app::audio
