/*
 * Checks which picture a sample offers: its own one, else the thumbnail inside its session bytes,
 * else none.
 */
#include "shell/home/sample_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/home/learning_assets.h"

namespace shell::home::view {
namespace {

TEST(SamplePicture, ThePictureFirstThenTheSessionsThumbnailElseNone) {
  // These bytes are neither a session nor an image, so they serve as the broken input for both.
  const std::vector<std::uint8_t> not_a_session(64, 'x');
  struct Row {
    std::string name;
    Sample sample;
    bool has_picture;
  };
  // The last row sets the order of choice: a picture that is present but does not decode gives
  // none, even though the session has a thumbnail. Only an empty picture falls back to it.
  const std::vector<Row> rows{
      {"its own picture", Sample::make("a", "A", "", "", "a.flac", not_a_session, assets::picture("piano")), true},
      {"the session's thumbnail", Sample::make("b", "B", "", "", "b.zsound", assets::podcast_session_zsound(), {}), true},
      {"no session, no picture", Sample::make("c", "C", "", "", "c.flac", not_a_session, {}), false},
      {"a picture that does not decode", Sample::make("d", "D", "", "", "d.zsound", assets::podcast_session_zsound(), not_a_session), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<ui::Image> picture = sample_picture(row.sample);
    ASSERT_EQ(picture.has_value(), row.has_picture);
    if (!picture) continue;
    // The longer side sets the scale: 480 / 640 = 0.75, and 400 × 0.75 = 300.
    EXPECT_EQ(picture->width(), 480u);  // 640 × 400 fitted into 480 × 480
    EXPECT_EQ(picture->height(), 300u);
  }
}

}  // namespace
}  // namespace shell::home::view
