// Whatever opens must save as a session that opens again: every limit the
// audio loader lets through has to be one the session reader accepts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/loaded_audio.h"
#include "audio/tests/chunk_builder.h"
#include "audio/wav_metadata.h"
#include "base/testing/file_test_folder.h"
#include "document/document_value.h"
#include "document/session_file/open_session_file.h"
#include "document/session_file/write_session_file.h"

namespace sound_app::document {
namespace {

using audio::testing::ByteWriter;
using audio::testing::Bytes;
using audio::testing::silent_wav;

// A "cue " chunk of `count` points, one per frame cycling through `frames`,
// that declares `declared` points.
Bytes cue_chunk(std::uint32_t count, std::uint32_t declared, std::uint32_t frames) {
  ByteWriter body;
  body.u32(declared);
  for (std::uint32_t id = 0; id < count; ++id) {
    body.u32(id).u32(0).id("data").u32(0).u32(0).u32(id % frames);
  }
  return ByteWriter().chunk("cue ", body.take()).take();
}

struct LimitCase {
  std::string label;
  Bytes wav;
  std::size_t markers;
  std::size_t channels;
  std::uint32_t rate;
};

class OpenedFileRoundTrip : public base::testing::FileTestFolder,
                            public ::testing::WithParamInterface<LimitCase> {};

TEST_P(OpenedFileRoundTrip, SavesAsASessionThatOpensAgain) {
  const LimitCase& row = GetParam();
  const auto source = path("source.wav");
  write_text(source, std::string(row.wav.begin(), row.wav.end()));
  auto loaded = audio::load_audio_file(source);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().name();
  const OpenedTab opened = from_decoded(std::move(*loaded), source);
  const Document& document = opened.history.current_step().document;
  const auto& file = std::get<SoundFile>(document.body);
  EXPECT_EQ(file.markers->size(), row.markers);
  EXPECT_EQ(file.audio->channels.size(), row.channels);
  EXPECT_EQ(file.audio->sample_rate, row.rate);

  auto data = document_to_value(document, opened.kept_container);
  ASSERT_TRUE(data.has_value());
  const auto saved = path("saved.zsound");
  auto written = write_session_file(saved, *data, false);
  ASSERT_TRUE(written.has_value()) << written.error().display();
  auto reopened = open_session_file(saved);
  ASSERT_TRUE(reopened.has_value()) << reopened.error().name();
  EXPECT_TRUE(Document::eq(reopened->history.current_step().document, document));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, OpenedFileRoundTrip,
    ::testing::Values(
        LimitCase{"AsManyCuePointsAsAllowed",
                  silent_wav(1, 8000, 100, cue_chunk(audio::kMaxCuePoints, audio::kMaxCuePoints, 100)),
                  audio::kMaxCuePoints, 1, 8000},
        // The walk gives up, so the WAV markers are gone; the decoder, which
        // trusts the declared count, finds no cue points either.
        LimitCase{"MoreCuePointsThanDeclared",
                  silent_wav(1, 8000, 100, cue_chunk(audio::kMaxCuePoints + 1, 0, 100)), 0, 1, 8000},
        LimitCase{"MostChannelsReducedToTwo", silent_wav(32, 8000, 10), 0, 2, 8000},
        LimitCase{"LowestRate", silent_wav(1, 1000, 10), 0, 1, 1000},
        LimitCase{"HighestRate", silent_wav(2, 768000, 10), 0, 2, 768000}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace sound_app::document
