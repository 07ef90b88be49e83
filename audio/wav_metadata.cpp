/*
 * Reads tags, markers and carried chunks from a RIFF/WAVE file in two separate walks over its
 * chunk headers. Both use the same walker, which hands each header to a visitor; the visitor loads
 * a body only after checking its size and that it lies within the file. The first walk gathers
 * INFO texts, cue points and label records in whatever order the chunks come and joins them by
 * identifier at the end. The second keeps raw bodies up to a shared byte budget.
 */
#include "audio/wav_metadata.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <unordered_map>

#include "audio/regular_file.h"
#include "dsp/analysis/fixed_field_text.h"

namespace sound_app::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The caller must make sure that four bytes are there from `offset` on; nothing is checked here.
// The top byte is widened first because shifting it as an int could reach the sign bit.
std::uint32_t read_le32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  const std::uint8_t* p = bytes.data() + offset;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool id_is(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view id) {
  return std::memcmp(bytes.data() + offset, id.data(), 4) == 0;
}

struct ChunkHeader {
  std::array<std::uint8_t, 4> id;
  std::uint64_t size;
  std::uint64_t body_offset;

  bool is(std::string_view four) const { return std::memcmp(id.data(), four.data(), 4) == 0; }
  // Whether the whole body lies within a file of this length.
  bool fits(std::uint64_t file_length) const { return body_offset + size <= file_length; }
};

enum class Visit { Continue, GiveUp };

// Visits every chunk header of a RIFF/WAVE file from offset 12. Gives up
// (false) when the head is not RIFF/WAVE, a read fails, the visitor gives up
// or there are more than kMaxWavChunkHeaders headers.
template <typename Visitor>
bool walk_chunks(RegularFile& file, Visitor&& visit) {
  std::array<std::uint8_t, 12> head{};
  if (!file.read_exact_at(0, head) || !id_is(head, 0, "RIFF") || !id_is(head, 8, "WAVE")) {
    return false;
  }
  const auto length = file.size();
  if (!length) {
    return false;
  }
  // A first chunk header would end at byte 20, so a shorter file has no chunks; that counts as a
  // finished walk, not as giving up.
  if (*length <= 19) {
    return true;
  }
  std::uint64_t offset = 12;
  std::uint64_t headers = 0;
  while (true) {
    if (++headers > kMaxWavChunkHeaders) {
      return false;
    }
    std::array<std::uint8_t, 8> raw{};
    if (!file.read_exact_at(offset, raw)) {
      return false;
    }
    ChunkHeader header{{raw[0], raw[1], raw[2], raw[3]}, read_le32(raw, 4), offset + 8};
    if (visit(file, header, *length) == Visit::GiveUp) {
      return false;
    }
    // Chunk bodies are padded to an even length and the size field leaves the pad out: a body of 5
    // bytes at 20 puts the next header at 26.
    offset = header.body_offset + header.size + (header.size & 1);
    if (offset + 8 > *length) {
      return true;
    }
  }
}

std::optional<Bytes> read_body(RegularFile& file, const ChunkHeader& header) {
  // Allocates the size the file declares, so callers check it against the cap and the file's
  // length first.
  Bytes body(header.size);
  if (!file.read_exact_at(header.body_offset, body)) {
    return std::nullopt;
  }
  return body;
}

// Collects the first walk's findings chunk by chunk.
class TagAndMarkerWalk {
 public:
  Visit visit(RegularFile& file, const ChunkHeader& header, std::uint64_t length) {
    const bool wanted = header.is("LIST") || header.is("cue ");
    // A chunk that is too large or cut off is skipped without ending the walk, whereas a failed
    // read of an accepted body discards everything found so far.
    if (!wanted || header.size > kMaxWavChunkBytes || !header.fits(length)) {
      return Visit::Continue;
    }
    const std::optional<Bytes> body = read_body(file, header);
    if (!body) {
      return Visit::GiveUp;
    }
    return header.is("cue ") ? read_cue_points(*body) : read_list(*body);
  }

  WavTagsAndMarkers finish() &&;

 private:
  struct CuePoint {
    std::uint32_t id;
    std::uint32_t sample_offset;
  };

  Visit read_cue_points(std::span<const std::uint8_t> body) {
    if (body.size() < 4) {
      return Visit::Continue;
    }
    const std::uint64_t declared = read_le32(body, 0);
    // The declared count only serves this early check; the loop below goes by the bytes present.
    // Being 64 bits wide, the sum cannot wrap.
    if (cue_points_.size() + declared > kMaxCuePoints) {
      return Visit::GiveUp;
    }
    // The body may hold more points than it declares; the cap holds for those too.
    for (std::size_t point = 4; point + 24 <= body.size(); point += 24) {
      if (cue_points_.size() == kMaxCuePoints) {
        return Visit::GiveUp;
      }
      cue_points_.push_back({read_le32(body, point), read_le32(body, point + 20)});
    }
    return Visit::Continue;
  }

  Visit read_list(std::span<const std::uint8_t> body) {
    if (body.size() < 12) {
      return Visit::Continue;
    }
    const bool info = id_is(body, 0, "INFO");
    const bool associated_data = id_is(body, 0, "adtl");
    if (!info && !associated_data) {
      return Visit::Continue;
    }
    std::size_t offset = 4;
    while (offset + 8 <= body.size()) {
      if (associated_data && label_records() > kMaxLabelRecords) {
        return Visit::GiveUp;
      }
      const std::uint64_t declared = read_le32(body, offset + 4);
      const std::size_t start = offset + 8;
      // A record that claims more than is left is cut to what is there: in a 20-byte body, a
      // record at 4 declaring 100 bytes gets 8, and then `next` = 112 ends the loop.
      const std::size_t size =
          static_cast<std::size_t>(std::min<std::uint64_t>(declared, body.size() - start));
      const std::span<const std::uint8_t> sub_body = body.subspan(start, size);
      if (info) {
        read_info_text(body.subspan(offset, 4), sub_body);
      } else {
        read_label_record(body.subspan(offset, 4), sub_body);
      }
      const std::uint64_t next = start + declared + (declared & 1);
      if (next > body.size()) {
        break;
      }
      offset = static_cast<std::size_t>(next);
    }
    return Visit::Continue;
  }

  void read_info_text(std::span<const std::uint8_t> id, std::span<const std::uint8_t> body) {
    const struct {
      const char* id;
      std::optional<std::string> InfoTexts::*field;
    } kFields[] = {{"INAM", &InfoTexts::title},
                   {"IART", &InfoTexts::artist},
                   {"IPRD", &InfoTexts::album},
                   {"ICMT", &InfoTexts::comment}};
    for (const auto& field : kFields) {
      if (id_is(id, 0, field.id)) {
        // A repeated identifier overwrites the earlier text here, unlike in the label maps, where
        // the first record stays.
        texts_.*field.field = dsp::text_from_fixed_field(body);
      }
    }
  }

  void read_label_record(std::span<const std::uint8_t> id, std::span<const std::uint8_t> body) {
    if ((id_is(id, 0, "labl") || id_is(id, 0, "note")) && body.size() >= 4) {
      auto& texts = id_is(id, 0, "labl") ? labels_ : notes_;
      texts.emplace(read_le32(body, 0), dsp::text_from_fixed_field(body.subspan(4)));
      // Counts duplicates too, which `emplace` drops, so this can exceed the number of entries in
      // the maps.
      ++records_;
    } else if (id_is(id, 0, "ltxt") && body.size() >= 8) {
      region_lengths_.emplace(read_le32(body, 0), read_le32(body, 4));
      ++records_;
    }
  }

  std::uint64_t label_records() const { return records_; }

  InfoTexts texts_;
  std::vector<CuePoint> cue_points_;
  // The first record of each identifier wins, so later ones are not stored.
  std::unordered_map<std::uint32_t, std::string> labels_;
  std::unordered_map<std::uint32_t, std::string> notes_;
  std::unordered_map<std::uint32_t, std::uint32_t> region_lengths_;
  std::uint64_t records_ = 0;
};

// Joins cue points with their records only after the walk, because a LIST chunk may come before or
// after the cue chunk. It moves the texts out, so it is meant for a walk that is not used again.
WavTagsAndMarkers TagAndMarkerWalk::finish() && {
  WavTagsAndMarkers result{std::move(texts_), {}};
  result.markers.reserve(cue_points_.size());
  for (const CuePoint& point : cue_points_) {
    session::Marker marker;
    const auto label = labels_.find(point.id);
    // A cue point without a label record is named after its identifier, such as "Marker 7" for 7.
    marker.name = label != labels_.end() ? label->second : fmt::format("Marker {}", point.id);
    if (const auto note = notes_.find(point.id); note != notes_.end()) {
      marker.note = note->second;
    }
    marker.start = point.sample_offset;
    if (const auto region = region_lengths_.find(point.id); region != region_lengths_.end()) {
      marker.length = region->second;
    }
    result.markers.push_back(std::move(marker));
  }
  // Markers with equal starts keep the order of their cue points in the file.
  std::ranges::stable_sort(result.markers, {}, &session::Marker::start);
  return result;
}

std::optional<WavTagsAndMarkers> walk_tags_and_markers(RegularFile& file) {
  TagAndMarkerWalk walk;
  const bool done = walk_chunks(file, [&](RegularFile& f, const ChunkHeader& h, std::uint64_t n) {
    return walk.visit(f, h, n);
  });
  if (!done) {
    return std::nullopt;
  }
  return std::move(walk).finish();
}

std::optional<std::vector<CarriedChunk>> walk_carried_chunks(RegularFile& file) {
  std::vector<CarriedChunk> carried;
  std::uint64_t carried_bytes = 0;
  const bool done = walk_chunks(file, [&](RegularFile& f, const ChunkHeader& header,
                                          std::uint64_t length) {
    const bool wanted = header.is("iXML") || header.is("bext");
    // The budget is shared by all carried chunks, and one that does not fit is passed over while a
    // smaller later one may still be taken: after 10,000,000 bytes, a chunk of 8,000,000 is
    // skipped but one of 2,000,000 fits.
    if (!wanted || header.size > kMaxWavChunkBytes || !header.fits(length) ||
        carried_bytes + header.size > kMaxWavChunkBytes) {
      return Visit::Continue;
    }
    std::optional<Bytes> body = read_body(f, header);
    if (!body) {
      return Visit::GiveUp;
    }
    carried_bytes += header.size;
    carried.push_back({read_le32(header.id, 0), std::move(*body)});
    return Visit::Continue;
  });
  if (!done) {
    return std::nullopt;
  }
  return carried;
}

}  // namespace

WavMetadata read_wav_metadata(const std::filesystem::path& path) {
  auto file = RegularFile::open(path);
  if (!file) {
    return {};
  }
  WavMetadata metadata;
  // Each walk starts again from the head and keeps its own findings, so one giving up leaves the
  // other's result intact.
  metadata.tags_and_markers = walk_tags_and_markers(*file);
  metadata.carried = walk_carried_chunks(*file);
  return metadata;
}

}  // namespace sound_app::audio
