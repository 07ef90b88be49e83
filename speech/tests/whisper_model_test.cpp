/*
 * Opens models through a scripted whisper interface that records its calls, and checks what is
 * asked of it and which errors come back. The file name of a model chooses the preset for word
 * timing, which then goes into the context parameters. Another group of tests covers the log
 * callback that opening installs: how levels are mapped and how messages are cleaned before they
 * are logged.
 */
#include "speech/recogniser/whisper_model.h"

#include <gtest/gtest.h>

#include "base/testing/captured_log.h"
#include "speech/recogniser/whisper_logs.h"
#include "speech/tests/scripted_whisper.h"

namespace ml::speech {
namespace {

using testing::ScriptedWhisper;

// Only the last part of the path counts, so a bad byte in a directory does no harm while one in
// the name turns timing off. A quantisation suffix such as "-q5_1" changes nothing, but ".en"
// does: small.en gives 7 and small gives 8. Names that are not recognised give {0, false}.
TEST(WhisperModelTest, FileNamesChooseTheTimingPreset) {
  const std::vector<std::pair<std::string, AlignmentPreset>> cases = {
      {"/m/ggml-large-v3-turbo-q5_0.bin", {14, true}},
      {"/m/ggml-small.en-q5_1.bin", {7, true}},
      {"ggml-small.bin", {8, true}},
      {"/m/ggml-base.en.bin", {5, true}},
      {"/m/ggml-base.bin", {6, true}},
      {"/m/ggml-medium.bin", {0, false}},
      {"/m/ggml-bas", {0, false}},
      {"/m/ggml-base.bin/", {0, false}},
      {"/m/\xff/ggml-base.bin", {6, true}},
      {"/m/ggml-base\xff.bin", {0, false}},
  };
  for (const auto& [path, preset] : cases) {
    EXPECT_EQ(alignment_preset(path), preset) << path;
  }
}

TEST(WhisperModelTest, OpensWithTheContextParameters) {
  // Held outside the block so that the count of freed contexts can be read after the model is
  // gone.
  auto whisper = std::make_shared<ScriptedWhisper>();
  {
    const auto model = open_whisper_model(whisper, "/m/ggml-small.en-q5_1.bin", false);
    ASSERT_TRUE(model.has_value());
    ASSERT_EQ(whisper->context_params.size(), 1u);
    // The preset 7 comes from "small.en" in the file name. The memory size is 128 x 1,024 x 1,024
    // bytes.
    EXPECT_EQ(whisper->context_params[0], (WhisperContextParams{.use_gpu = false,
                                                                .flash_attn = false,
                                                                .gpu_device = 0,
                                                                .dtw_token_timestamps = true,
                                                                .dtw_aheads_preset = 7,
                                                                .dtw_n_top = -1,
                                                                .dtw_aheads_count = 0,
                                                                .dtw_mem_size = 134'217'728}));
    EXPECT_EQ(whisper->opened_paths, std::vector<std::string>{"/m/ggml-small.en-q5_1.bin"});
    // A copy shares the context. Both owners end with the block, and the context must then be
    // freed exactly once.
    const WhisperModel shared = *model;
    EXPECT_EQ(whisper->contexts_freed, 0);
  }
  EXPECT_EQ(whisper->contexts_freed, 1);
  // This name has no preset, so token timing is off, while the GPU setting follows the argument.
  ASSERT_TRUE(open_whisper_model(whisper, "/m/other.bin", true).has_value());
  EXPECT_TRUE(whisper->context_params[1].use_gpu);
  EXPECT_FALSE(whisper->context_params[1].dtw_token_timestamps);
  // Two opens, one installation of the log callback.
  EXPECT_EQ(whisper->log_hook_installs, 1);
  EXPECT_EQ(whisper->log_hook, &whisper_log_callback);
}

// The first two paths are refused before whisper is asked to open anything, so opened_paths stays
// empty. In "\xc3(" the first byte starts a UTF-8 pair that the bracket does not complete. The
// second path is built with its length of 10, because a plain literal would end at the null byte,
// which stands at index 4.
TEST(WhisperModelTest, PathsThatCannotOpen) {
  struct Case {
    std::string path;
    bool null_context;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"/m/\xc3(.bin", false, "the model path is not text"},
      {std::string("/m/a\0b.bin", 10), false,
       "whisper: A null byte was detected in a user-provided string. Index: 4"},
      {"/m/ggml-base.bin", true, "whisper: Failed to create a new whisper context."},
  };
  for (const Case& c : cases) {
    auto whisper = std::make_shared<ScriptedWhisper>();
    whisper->null_context = c.null_context;
    const auto model = open_whisper_model(whisper, c.path, true);
    ASSERT_FALSE(model.has_value());
    EXPECT_EQ(model.error(), Error::model(c.text));
    EXPECT_EQ(whisper->opened_paths.size(), c.null_context ? 1u : 0u);
  }
}

// Uses the real interface where it is built in, and so relies on there being no model at this
// path.
TEST(WhisperModelTest, ThisBuildsRecogniser) {
  const auto model = open_whisper_model("/m/ggml-base.bin", true);
  if (recogniser_built()) {
    ASSERT_FALSE(model.has_value());
    EXPECT_EQ(model.error().kind(), ErrorKind::Model);
  } else {
    ASSERT_FALSE(model.has_value());
    EXPECT_EQ(model.error().message(), "not available here: speech recognition is not part of this build");
    EXPECT_EQ(system_whisper_api(), nullptr);
  }
}

// Levels outside 1 to 4 become Trace. Certain harmless notes drop to Debug whether they came as
// warnings or errors. The text has to match in full: with its last letter missing, the Metal note
// stays an Error.
TEST(WhisperLogsTest, LevelsFollowGgmlsAndTheHarmlessNotes) {
  using base::log::Level;
  const std::vector<std::tuple<int, std::string, Level>> cases = {
      {1, "x", Level::Debug},
      {2, "x", Level::Info},
      {3, "x", Level::Warn},
      {4, "x", Level::Error},
      {0, "x", Level::Trace},
      {5, "x", Level::Trace},
      {9, "x", Level::Trace},
      {4, "ggml_metal_library_init_from_source: error compiling source: bad", Level::Debug},
      {4, "ggml_metal_library_init_from_sourc", Level::Error},
      {4, "note: the tensor API is not supported here", Level::Debug},
      {3, "the tensor API does not support bfloat16", Level::Debug},
      {3, "tensor API disabled for pre-M5 devices", Level::Debug},
  };
  for (const auto& [ggml_level, message, level] : cases) {
    EXPECT_EQ(whisper_log_level(ggml_level, message), level) << message;
  }
}

// The null pointer and the message of blanks leave no line, and level 1 maps to Debug, below the
// captured Info. The byte \xff is not valid UTF-8 and is replaced by U+FFFD, so the rest of the
// message survives.
TEST(WhisperLogsTest, MessagesAreTrimmedAndEmptyOnesDropped) {
  base::testing::CapturedLog log(base::log::Level::Info);
  whisper_log_callback(2, nullptr);
  whisper_log_callback(2, " \n ");
  whisper_log_callback(2, "  loading model\n");
  whisper_log_callback(1, "hidden at info");
  whisper_log_callback(3, "bad \xff byte\n");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"[INFO whisper] loading model", "[WARN whisper] bad \uFFFD byte"}));
}

}  // namespace
}  // namespace ml::speech
