/*
 * Checks how a batch names its output files, picks a free path for each, and runs files through
 * load, rack, loudness and export. Inputs are small files written into a temporary folder by
 * make_input. Most of the batch tests hand batch_process_file a ScriptedSteps in place of the
 * signal processing, then compare its record of the calls with the report and the files on disk.
 * One test passes default BatchSteps instead, so the samples come from the real effects.
 */
#include "audio/batch/batch_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/export/export_to_file.h"
#include "audio/loaded_audio.h"
#include "audio/tests/export_test_support.h"
#include "base/testing/temp_folder.h"

namespace sound_app::audio {
namespace {

using session::Marker;
using base::testing::TempFolder;

// The number is padded to the digits of the count, with two as the least: 3 of 9 gives "03", 3 of
// 150 gives "003". A template without {name} is put after the input's name, so "{n}" gives
// "Talk03".
TEST(BatchNaming, TemplatesAndNumbers) {
  struct Case {
    std::string input;
    std::string name_template;
    std::size_t position;
    std::size_t count;
    std::string expected;
  };
  // A slash, a colon and a tab each become an underscore, so no template can lead into another
  // folder. A template of nothing but blanks, wide Unicode ones included, counts as empty, yet
  // blanks that belong to the input's name or stand beside other text are kept. The longest result
  // is 200 characters: "Talk" and 196 of the 300 given.
  const std::vector<Case> cases{
      {"/in/Talk.mp3", "{n} {name}", 3, 9, "03 Talk"},
      {"/in/Talk.mp3", "{n} {name}", 3, 150, "003 Talk"},
      {"/in/Talk.mp3", "{n}", 3, 0, "Talk03"},
      {"/in/Talk.wav", "_clean", 1, 1, "Talk_clean"},
      {"/in/Talk.wav", "", 1, 1, "Talk"},
      {"/in/Talk.wav", "a/b:{name}", 1, 1, "a_b_Talk"},
      {"/in/Talk.wav", "../{name}", 1, 1, ".._Talk"},
      {"/in/Talk.wav", "   ", 1, 1, "Talk"},
      {"/in/Talk.wav", "\u00a0\u3000", 1, 1, "Talk"},
      {"/in/ Talk.wav", "", 1, 1, " Talk"},
      {"/in/ Talk.wav", "{name}", 1, 1, " Talk"},
      {"/in/Talk.wav", "{name} ", 1, 1, "Talk "},
      {"/in/Talk.wav", " x", 1, 1, "Talk x"},
      {"/in/Talk.wav", "{name}\t{name}", 1, 1, "Talk_Talk"},
      {"/in/take.one.wav", "{name}", 1, 1, "take.one"},
      {"/in/.hidden", "{name}-x", 1, 1, ".hidden-x"},
      {"/in/Talk.wav", std::string(300, 'x'), 1, 1, "Talk" + std::string(196, 'x')},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(batch_output_name(test.input, test.name_template, test.position, test.count), test.expected)
        << test.name_template;
  }
}

// Counting starts at 2 and goes on past each name that is taken, so with "Talk" and "Talk 2"
// present the next is "Talk 3".
TEST(BatchNaming, FreePathsCountUp) {
  TempFolder folder;
  EXPECT_EQ(free_output_path(folder.path(), "Talk", "flac"), folder / "Talk.flac");
  folder.write("Talk.flac", std::string_view("x"));
  folder.write("Talk 2.flac", std::string_view("x"));
  EXPECT_EQ(free_output_path(folder.path(), "Talk", "flac"), folder / "Talk 3.flac");
}

// The batch's steps, scripted: records the items it was given and halves the
// samples, or fails for buffers of a chosen length.
struct ScriptedSteps {
  // One entry for each time the rack is prepared, not for each file.
  std::vector<std::vector<dsp::RackItem>> prepared;
  // Left at zero it matches only an empty buffer, which no input here holds, so nothing fails
  // unless a test sets it.
  std::size_t failing_length = 0;
  int loudness_calls = 0;

  // The callbacks keep a pointer to this object, so it must outlive the returned steps and
  // whatever Apply they hand out.
  BatchSteps steps() {
    BatchSteps steps;
    steps.steps_from_rack = [this](std::span<const dsp::RackItem> items) -> BatchSteps::Apply {
      // The span does not own its items, so they are copied for the checks made after the batch
      // has returned.
      prepared.emplace_back(items.begin(), items.end());
      return [this](dsp::AudioBuffer& buffer) -> std::expected<void, base::AudioError> {
        if (buffer.frames() == failing_length) {
          return std::unexpected(base::AudioError::invalid_request("stretch out of range"));
        }
        for (auto& channel : buffer.channels) {
          for (float& sample : channel) sample *= 0.5f;
        }
        return {};
      };
    };
    // The expected target and ceiling are fixed here, so a test that turns loudness matching on
    // with these steps must set the job to -16 and -1.
    steps.match_loudness = [this](dsp::AudioBuffer&, double target, double ceiling)
        -> std::expected<void, base::AudioError> {
      ++loudness_calls;
      EXPECT_EQ(target, -16.0);
      EXPECT_EQ(ceiling, -1.0);
      return {};
    };
    return steps;
  }
};

// Writes a mono 16-bit WAV of constant 0.5 whatever extension the name has, so "Talk.flac" holds
// WAV data too. The title, picture and markers are there to show which of them reach the output.
std::filesystem::path make_input(const TempFolder& folder, const std::string& name, std::size_t frames) {
  ExportMetadata metadata;
  metadata.title = "Tagged";
  metadata.picture = Picture::from_bytes({0xFF, 0xD8, 0xFF});
  metadata.markers = {Marker{"Start", 100, 0, ""}, Marker{"Region", 200, 50, "note"}};
  const auto path = folder / "in" / name;
  std::filesystem::create_directories(path.parent_path());
  // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_TRUE(export_to_file(testing::make_buffer({std::vector<float>(frames, 0.5f)}),
                             ExportFormat{ExportFormat::Wav{PcmDepth::Int16}}, metadata, {}, path));
  return path;
}

// Two good files share the stem "Talk" and surround one that cannot be loaded and one that the
// rack refuses, so a failure must not stop the files after it.
TEST(BatchProcess, ProcessesEachFileAndReportsFailures) {
  TempFolder folder;
  const auto first = make_input(folder, "Talk.wav", 1000);
  const auto broken = folder.write("in/broken.wav", std::string_view("not audio at all"));
  const auto failing = make_input(folder, "Long.wav", 777);
  const auto last = make_input(folder, "Talk.flac", 1000);
  std::filesystem::create_directory(folder / "out");
  folder.write("out/Talk.wav", std::string_view("already here"));

  ScriptedSteps script;
  script.failing_length = 777;
  BatchJob job;
  job.files = {first, broken, failing, last};
  job.items = {dsp::RackItem{dsp::RackEffectId::NoiseReduction, {12.0f, 0.5f}, true},
               dsp::RackItem{dsp::RackEffectId::Equalizer, {}, false}};
  job.folder = folder / "out";
  job.name_template = "{name}";
  job.format = ExportFormat{ExportFormat::Wav{PcmDepth::Int16}};
  job.match_loudness = true;
  job.target = -16.0;
  job.ceiling = -1.0;
  const BatchReport report = batch_process_file(job, script.steps());

  // The noise print reduction reaches the steps as the adaptive one.
  ASSERT_EQ(script.prepared.size(), 1u);
  EXPECT_EQ(script.prepared[0],
            (std::vector<dsp::RackItem>{{dsp::RackEffectId::AdaptiveNoise, {12.0f, 0.5f}, true},
                                        {dsp::RackEffectId::Equalizer, {}, false}}));
  // The existing "Talk.wav" pushes the first output to 2, and that output pushes the second to 3.
  EXPECT_EQ(report.written, (std::vector<std::filesystem::path>{folder / "out" / "Talk 2.wav",
                                                                folder / "out" / "Talk 3.wav"}));
  ASSERT_EQ(report.failures.size(), 2u);
  EXPECT_EQ(report.failures[0].first, broken);
  EXPECT_EQ(report.failures[0].second, english_open_error_text(load_audio_file(broken).error()));
  EXPECT_EQ(report.failures[1], std::make_pair(failing, std::string("invalid request: stretch out of range")));
  // The broken file never loads and the 777-frame one fails in the rack, which leaves two of the
  // four to be matched.
  EXPECT_EQ(script.loudness_calls, 2);

  const auto output = load_audio_file(report.written[0]);
  ASSERT_TRUE(output);
  // 0.5 halved once is 0.25; the tolerance leaves room for 16-bit steps of about 0.00003.
  EXPECT_NEAR(output->samples.channels[0][10], 0.25f, 1e-4f);
  // Markers keep their positions and notes, while the title and picture of the input are left
  // behind.
  EXPECT_EQ(output->markers, (std::vector<Marker>{Marker{"Start", 100, 0, ""}, Marker{"Region", 200, 50, "note"}}));
  EXPECT_EQ(output->tags.title, "");
  EXPECT_FALSE(output->tags.picture);
  // The 12 bytes of "already here" show that the existing file was not overwritten.
  EXPECT_EQ(testing::read_bytes(folder / "out" / "Talk.wav").size(), 12u);
}

// {n} is the place in the job's list, so the broken first file uses up 01 and the good one becomes
// "02 Talk".
TEST(BatchProcess, NumbersCountFailedFilesAndAMissingFolderFailsEachFile) {
  TempFolder folder;
  const auto broken = folder.write("in/broken.wav", std::string_view("nope"));
  const auto good = make_input(folder, "Talk.wav", 100);
  ScriptedSteps script;
  BatchJob job;
  job.files = {broken, good};
  job.folder = folder / "out";
  std::filesystem::create_directory(job.folder);
  job.name_template = "{n} {name}";
  job.format = ExportFormat{ExportFormat::Flac{16}};
  auto report = batch_process_file(job, script.steps());
  EXPECT_EQ(report.written, std::vector<std::filesystem::path>{folder / "out" / "02 Talk.flac"});
  EXPECT_EQ(report.failures.size(), 1u);

  job.folder = folder / "missing";
  // The given function words only failures to open. The good file does open and fails at writing,
  // so its text begins with "file error: " instead.
  report = batch_process_file(job, script.steps(), [](const OpenError&) { return std::string("open failed"); });
  EXPECT_TRUE(report.written.empty());
  ASSERT_EQ(report.failures.size(), 2u);
  EXPECT_EQ(report.failures[0].second, "open failed");
  EXPECT_TRUE(report.failures[1].second.starts_with("file error: ")) << report.failures[1].second;
}

// Float files on both sides keep 16-bit rounding out of the result. The disabled 12 dB item would
// make the samples about four times larger if it ran.
TEST(BatchProcess, TheRackRunsThroughTheRealSteps) {
  TempFolder folder;
  ExportMetadata metadata;
  const auto input = folder / "Ramp.wav";
  ASSERT_TRUE(export_to_file(testing::make_buffer({{0.1f, 0.2f, 0.3f, 0.4f}}),
                             ExportFormat{ExportFormat::Wav{PcmDepth::Float32}}, metadata, {}, input));
  BatchJob job;
  job.files = {input};
  job.items = {dsp::RackItem{dsp::RackEffectId::Reverse, {}, true},
               dsp::RackItem{dsp::RackEffectId::Amplify, {-6.0f}, true},
               dsp::RackItem{dsp::RackEffectId::Amplify, {12.0f}, false}};
  job.folder = folder / "out";
  std::filesystem::create_directory(job.folder);
  job.name_template = "{name}";
  job.format = ExportFormat{ExportFormat::Wav{PcmDepth::Float32}};
  const auto report = batch_process_file(job, BatchSteps{});
  ASSERT_TRUE(report.failures.empty()) << report.failures[0].second;
  ASSERT_EQ(report.written.size(), 1u);

  const auto output = load_audio_file(report.written[0]);
  ASSERT_TRUE(output);
  // -6 dB is a factor of about 0.501, so the first output sample is the last input one, 0.4,
  // turned into about 0.2.
  const float gain = std::pow(10.0f, -6.0f / 20.0f);
  const std::vector<float> expected = {0.4f * gain, 0.3f * gain, 0.2f * gain, 0.1f * gain};
  // Fatal, because the loop below indexes the output by the expected length.
  ASSERT_EQ(output->samples.channels[0].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(output->samples.channels[0][i], expected[i], 1e-3f) << i;
  }
}

// The system's reason is added in brackets only where the error carries one.
TEST(BatchProcess, OpenErrorTexts) {
  EXPECT_EQ(english_open_error_text(OpenError::unsupported()), "This kind of file cannot be opened here.");
  EXPECT_EQ(english_open_error_text(OpenError::unreadable("Permission denied")),
            "The file could not be opened. (Permission denied)");
}

}  // namespace
}  // namespace sound_app::audio
