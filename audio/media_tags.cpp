/*
 * Turns the metadata of an opened FFmpeg container into tags and chapter marks. collect_tags reads
 * the texts twice, container first and audio track second, and then scans the streams for attached
 * pictures. collect_chapters converts the chapter starts to seconds and orders them. Both pass
 * their texts through decoder_text, which handles invalid bytes and excess length in one place.
 */
#include "audio/media_tags.h"

#include <algorithm>
#include <compare>
#include <cstring>

#include "base/utf8_chars.h"
#include "base/utf8_lossy.h"

namespace sound_app::audio {
namespace {

// Texts come from the file as they are, in whatever encoding its writer used:
// invalid sequences are replaced before the text is cut to its characters.
std::string decoder_text(const char* bytes, std::size_t max_chars) {
  return std::string(base::first_chars(base::utf8_lossy(bytes), max_chars));
}

// The picture type that FFmpeg's tag readers write into a picture's comment.
constexpr const char* kFrontCover = "Cover (front)";

// Only keys that are present overwrite a field, so a second call lays the track's texts over the
// container's: a track with just a title leaves the earlier artist, album and comment.
void read_text_tags(const AVDictionary* metadata, Tags& tags) {
  const struct {
    const char* key;
    std::string Tags::*field;
  } kFields[] = {{"title", &Tags::title},
                 {"artist", &Tags::artist},
                 {"album", &Tags::album},
                 {"comment", &Tags::comment}};
  for (const auto& field : kFields) {
    if (const AVDictionaryEntry* entry = av_dict_get(metadata, field.key, nullptr, 0)) {
      tags.*field.field = decoder_text(entry->value, kMaxTagChars);
    }
  }
}

bool is_front_cover(const AVStream& stream) {
  const AVDictionaryEntry* comment = av_dict_get(stream.metadata, "comment", nullptr, 0);
  return comment != nullptr && std::strcmp(comment->value, kFrontCover) == 0;
}

}  // namespace

Tags collect_tags(const AVFormatContext& format, int audio_stream) {
  Tags tags;
  read_text_tags(format.metadata, tags);
  if (audio_stream >= 0 && static_cast<unsigned>(audio_stream) < format.nb_streams) {
    read_text_tags(format.streams[audio_stream]->metadata, tags);
  }
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVStream& stream = *format.streams[i];
    if ((stream.disposition & AV_DISPOSITION_ATTACHED_PIC) == 0) {
      continue;
    }
    // Any acceptable picture fills an empty slot, but only a front cover replaces one: back, front
    // A, front B ends with front B, and a back cover after them is skipped.
    if (!is_front_cover(stream) && tags.picture) {
      continue;
    }
    const AVPacket& packet = stream.attached_pic;
    if (packet.data == nullptr || packet.size <= 0) {
      continue;
    }
    const std::span<const std::uint8_t> bytes(packet.data, static_cast<std::size_t>(packet.size));
    if (Picture::accepts(bytes)) {
      tags.picture = Picture::from_bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
  }
  return tags;
}

std::vector<ChapterMark> collect_chapters(const AVFormatContext& format) {
  std::vector<ChapterMark> chapters;
  // Skipped chapters do not count towards the limit, which applies in container order, before the
  // sort.
  for (unsigned i = 0; i < format.nb_chapters && chapters.size() < kMaxChapters; ++i) {
    const AVChapter& chapter = *format.chapters[i];
    if (chapter.time_base.den == 0) {
      continue;
    }
    // A start of 1500 with a time base of 1/1000 gives 1.5 seconds. The conversion to double comes
    // first, so the product cannot overflow an integer.
    const double start = static_cast<double>(chapter.start) * chapter.time_base.num /
                         chapter.time_base.den;
    if (!(start >= 0.0)) {
      continue;
    }
    const AVDictionaryEntry* title = av_dict_get(chapter.metadata, "title", nullptr, 0);
    chapters.push_back({start, title != nullptr ? decoder_text(title->value, kMaxChapterNameChars) : ""});
  }
  std::ranges::stable_sort(chapters, [](const ChapterMark& a, const ChapterMark& b) {
    return std::strong_order(a.start_seconds, b.start_seconds) < 0;
  });
  return chapters;
}

}  // namespace sound_app::audio
