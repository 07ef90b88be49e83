// The real whisper.cpp binding on a spoken sentence, where the build has one and a model file
// is named by ORV_WHISPER_TEST_MODEL; no test downloads a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "audio/decode.h"
#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"
#include "dsp/resample.h"
#include "speech/recogniser/whisper_recogniser.h"

namespace ml::speech {
namespace {

// Never cancels and remembers only the latest fraction. Starting at 0 makes the closing check on
// 1.0 fail if the recogniser reports nothing.
class QuietProgress final : public SpeechProgress {
 public:
  void report(float fraction) override { last = fraction; }
  bool cancelled() override { return false; }
  float last = 0.0F;
};

std::string lower_case(std::string text) {
  // The parameter is an unsigned char because tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST(WhisperSmokeTest, TranscribesASpokenSentence) {
  if (!recogniser_built()) {
    GTEST_SKIP() << "this build has no speech recognition";
  }
  const char* model_path = std::getenv("ORV_WHISPER_TEST_MODEL");
  // An empty variable counts as unset, so clearing it skips the test instead of failing on a path
  // of no characters.
  if (model_path == nullptr || *model_path == '\0') {
    GTEST_SKIP() << "set ORV_WHISPER_TEST_MODEL to a whisper model file to run this test";
  }
  ORV_REQUIRE_PEER_TOOL("espeak-ng");
  base::testing::TempFolder folder;
  const std::string wav = (folder / "sentence.wav").string();
  const std::string command = "espeak-ng -v en -w '" + wav + "' 'The quick brown fox jumps over the lazy dog.'";
  ASSERT_EQ(std::system(command.c_str()), 0);

  const auto decoded = sound_app::audio::decode_audio_file(wav, {});
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message();
  // The synthesiser picks the file's sample rate, so the sound is brought to the rate of the
  // recogniser's input first.
  const auto converted = sound_app::dsp::resample(decoded->samples, kSpeechRate);
  ASSERT_TRUE(converted.has_value());

  auto model = open_whisper_model(model_path, false);
  ASSERT_TRUE(model.has_value()) << model.error().message();
  WhisperRecogniser recogniser(std::move(*model));
  QuietProgress progress;
  const auto transcript = recogniser.transcribe(converted->front(), "en", progress);
  ASSERT_TRUE(transcript.has_value()) << transcript.error().message();
  std::string heard;
  for (const TranscriptSegment& segment : transcript->segments) {
    // The added space keeps the last word of one segment apart from the first of the next.
    heard += segment.text + " ";
  }
  // One distinctive word is enough: the test shows that speech gets through, without depending on
  // the model's exact wording or capitals.
  EXPECT_NE(lower_case(heard).find("fox"), std::string::npos) << heard;
  EXPECT_EQ(progress.last, 1.0F);
}

}  // namespace
}  // namespace ml::speech
