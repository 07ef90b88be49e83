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
  format->chapters =
      static_cast<AVChapter**>(av_calloc(chapters.size(), sizeof(AVChapter*)));
  for (const auto& [start, title] : chapters) {
    auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    chapter->id = format->nb_chapters;
    chapter->time_base = AVRational{1, 1000};
    chapter->start = start;
    chapter->end = start + 1;
    if (title != nullptr) {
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

  std::vector<std::pair<std::int64_t, const char*>> thousand(1000, {5, "x"});
  thousand.back() = {0, "the 1000th"};
  const auto many = with_chapters(thousand);
  const std::vector<ChapterMark> marks = collect_chapters(*many);
  ASSERT_EQ(marks.size(), 999u);
  EXPECT_EQ(marks.front().name, "x");
}

}  // namespace
}  // namespace sound_app::audio
