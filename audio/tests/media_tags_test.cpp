/*
 * Checks how chapters and tags are read from an FFmpeg demuxer context. The contexts are built in
 * memory, without a media file, and passed to collect_chapters or collect_tags. The tests cover
 * order, limits and the replacement of bytes that are not valid UTF-8.
 */
#include "audio/media_tags.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/ffmpeg_handles.h"

namespace sound_app::audio {
namespace {

// A demuxer context holding only chapters: (start in ms, title or null).
FormatContextPtr with_chapters(const std::vector<std::pair<std::int64_t, const char*>>& chapters) {
  FormatContextPtr format(avformat_alloc_context());
  // The array and the chapters come from FFmpeg's allocator because avformat_free_context frees
  // them along with the context.
  format->chapters =
      static_cast<AVChapter**>(av_calloc(chapters.size(), sizeof(AVChapter*)));
  for (const auto& [start, title] : chapters) {
    auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    chapter->id = format->nb_chapters;
    // With this time base a start of 1500 reads as 1.5 s.
    chapter->time_base = AVRational{1, 1000};
    chapter->start = start;
    chapter->end = start + 1;
    if (title != nullptr) {
      // Flags of 0 make the dictionary copy the title, so callers may pass the c_str() of a
      // temporary.
      av_dict_set(&chapter->metadata, "title", title, 0);
    }
    format->chapters[format->nb_chapters++] = chapter;
  }
  return format;
}

TEST(CollectChaptersTest, SortsStablySkipsNegativeStartsAndStopsAt999) {
  const auto format = with_chapters(
      {{1500, "b"}, {0, nullptr}, {-10, "negative"}, {1500, "c"}, {250, "a"}});
  EXPECT_EQ(collect_chapters(*format),
            (std::vector<ChapterMark>{{0.0, ""}, {0.25, "a"}, {1.5, "b"}, {1.5, "c"}}));

  // The last chapter has the earliest start. Had it been read it would sort to the front, so an
  // "x" there shows that the limit applies in file order, before sorting.
  std::vector<std::pair<std::int64_t, const char*>> thousand(1000, {5, "x"});
  thousand.back() = {0, "the 1000th"};
  const auto many = with_chapters(thousand);
  const std::vector<ChapterMark> marks = collect_chapters(*many);
  ASSERT_EQ(marks.size(), 999u);
  EXPECT_EQ(marks.front().name, "x");
}

// Vorbis comments and chapter titles written in Latin-1 by another program.
TEST(DecoderTextsTest, InvalidSequencesAreReplacedBeforeTheCut) {
  const char* latin1 = "Caf\xe9 M\xfcller";
  const std::string replaced = "Caf\xef\xbf\xbd M\xef\xbf\xbdller";

  FormatContextPtr format(avformat_alloc_context());
  av_dict_set(&format->metadata, "title", latin1, 0);
  av_dict_set(&format->metadata, "artist", "\xc3\xa9t\xe9", 0);  // valid, then invalid
  // One byte over the limit. Each \xe9 grows to the three bytes of U+FFFD, so the limit has to
  // count characters of the replaced text, not bytes.
  av_dict_set(&format->metadata, "album", std::string(kMaxTagChars + 1, '\xe9').c_str(), 0);
  const Tags tags = collect_tags(*format, -1);
  EXPECT_EQ(tags.title, replaced);
  EXPECT_EQ(tags.artist, "\xc3\xa9t\xef\xbf\xbd");
  std::string cut;
  for (std::size_t i = 0; i < kMaxTagChars; ++i) cut += "\xef\xbf\xbd";
  EXPECT_EQ(tags.album, cut);  // each replaced byte counts as one character

  // The byte \xfc never occurs in valid UTF-8, so each one is replaced separately.
  const auto chapters = with_chapters({{0, latin1}, {10, std::string(kMaxChapterNameChars + 5, '\xfc').c_str()}});
  const std::vector<ChapterMark> marks = collect_chapters(*chapters);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].name, replaced);
  EXPECT_EQ(marks[1].name.size(), kMaxChapterNameChars * 3);
}

}  // namespace
}  // namespace sound_app::audio
