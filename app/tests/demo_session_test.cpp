#include "app/demo_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "base/testing/file_test_folder.h"
#include "document/edits/session_edits.h"
#include "texts/language.h"
#include "texts/tests/language_guard.h"

namespace sound_app::app {
namespace {

// Writers that record what they are asked to write. The WAV writer puts the
// file's own name into it, so every sound has contents of its own; the n-th
// call (from 1) fails when `fail_at` says so.
struct FakeWriters {
  struct Written {
    std::string name;
    std::size_t frames;
    std::size_t channels;
  };
  std::vector<Written> written;
  std::size_t fail_at = 0;
  std::vector<std::filesystem::path> session_files;
  std::optional<document::ProjectFileError> session_error;

  // The functions capture `this`, so the object must stay in place and outlive the table made from
  // it.
  DemoWriters table() {
    return DemoWriters{
        .export_to_file =
            [this](const dsp::AudioBuffer& sound, const audio::ExportFormat& format,
                   const audio::ExportMetadata& metadata, std::span<const audio::CarriedChunk>,
                   const std::filesystem::path& path) -> std::expected<void, base::AudioError> {
          EXPECT_EQ(format, (audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int24}}));
          EXPECT_TRUE(metadata.dither);
          // Only successful writes are counted, so the current call is the count plus one: with
          // `fail_at` 3, two files are in the list when the third call fails. The default 0 never
          // matches, because the sum starts at 1.
          if (written.size() + 1 == fail_at) {
            return std::unexpected(base::AudioError::encoder("disk full"));
          }
          written.push_back({path.filename().string(), sound.frames(), sound.channels.size()});
          // A real file is needed for the later check that written files stay. std::ofstream
          // creates no folders, so the target folder has to exist by now.
          std::ofstream(path) << path.filename().string();
          return {};
        },
        .write_session_file =
            [this](const std::filesystem::path& path, const document::ContainerData&, bool backup,
                   const base::Clock&) -> std::expected<void, document::ProjectFileError> {
          EXPECT_FALSE(backup);
          // Noted before the error is returned, so a failing call is recorded as well.
          session_files.push_back(path);
          if (session_error) {
            return std::unexpected(*session_error);
          }
          return {};
        },
        .synth_demo_voice =
            [](std::uint32_t, double seconds, float) -> std::expected<dsp::AudioBuffer, base::AudioError> {
          // Silence of the requested length stands in for the voice: 6 seconds give 288000 frames.
          // The cast cuts off any fraction of a frame.
          return dsp::AudioBuffer::silent(48000, 1, static_cast<std::size_t>(seconds * 48000));
        },
    };
  }
};

class DemoSessionTest : public base::testing::FileTestFolder {};

TEST_F(DemoSessionTest, SixSoundsOnFourTracksWithThreeMarkersInTheirOrder) {
  FakeWriters writers;
  const auto session = build_demo_session(path("demo"), writers.table());
  ASSERT_TRUE(session) << session.error();

  std::vector<std::string> names;
  for (const auto& file : writers.written) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Welcome.wav", "Host.wav", "Guest.wav", "Music.wav",
                                             "Transition.wav", "Sound effects.wav"}));
  // The indexes follow the order of writing above: 3 is the music with 24 seconds, 4 the
  // transition with 1.5 and 5 the sound effects with 2.
  EXPECT_EQ(writers.written[3].frames, 1152000u);
  EXPECT_EQ(writers.written[3].channels, 2u);
  EXPECT_EQ(writers.written[4].frames, 72000u);
  EXPECT_EQ(writers.written[5].frames, 96000u);

  ASSERT_EQ(session->tracks.size(), 4u);
  EXPECT_EQ(session->media.size(), 6u);
  struct Placed {
    std::string name;
    std::size_t track;
    std::uint64_t start;
    std::uint64_t length;
    bool operator==(const Placed&) const = default;
  };
  std::vector<Placed> placed;
  // Clips are listed per track in timeline order.
  for (std::size_t t = 0; t < session->tracks.size(); ++t) {
    for (const session::Clip& clip : session->tracks[t].clips) {
      placed.push_back({clip.name, t, clip.start, clip.length});
      // No clip may run past the end of the music. Guest reaches it exactly, as 720000 + 432000 =
      // 1152000, hence less than or equal.
      EXPECT_LE(clip.start + clip.length, 1152000u) << clip.name;
    }
  }
  // Host ends at 816000, after Guest has begun at 720000, so the two voices overlap by two seconds
  // on separate tracks. On the last track Sound effects comes before Transition, the reverse of
  // the order in which they were written.
  EXPECT_EQ(placed, (std::vector<Placed>{{"Welcome", 0, 48000, 288000},
                                         {"Host", 0, 432000, 384000},
                                         {"Guest", 1, 720000, 432000},
                                         {"Music", 2, 0, 1152000},
                                         {"Sound effects", 3, 0, 96000},
                                         {"Transition", 3, 360000, 72000}}));

  std::vector<std::pair<std::string, std::uint64_t>> markers;
  for (const session::Marker& marker : session->markers) markers.emplace_back(marker.name, marker.start);
  // The markers are not sorted by time: Transition at 360000 stands after Interview at 432000.
  EXPECT_EQ(markers, (std::vector<std::pair<std::string, std::uint64_t>>{
                         {"Welcome", 48000}, {"Interview", 432000}, {"Transition", 360000}}));

  const session::Session template_session = document::podcast_template(48000);
  // The first track carries the template's effects plus one compressor, added at the end of the
  // chain; the second track has as many as the template.
  EXPECT_EQ(session->tracks[0].inserts.size(), template_session.tracks[0].inserts.size() + 1);
  EXPECT_EQ(session->tracks[0].inserts.back().effect.kind(), session::EffectKind::Compressor);
  EXPECT_EQ(session->tracks[1].inserts.size(), template_session.tracks[1].inserts.size());
}

TEST_F(DemoSessionTest, TheFirstFailureEndsTheBuildAndWrittenFilesStay) {
  FakeWriters writers;
  // The third file is Guest.wav, so Welcome.wav and Host.wav are complete when the build ends.
  writers.fail_at = 3;
  const auto session = build_demo_session(path("demo"), writers.table());
  ASSERT_FALSE(session);
  EXPECT_EQ(session.error(), base::AudioError::encoder("disk full").message());
  EXPECT_EQ(writers.written.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(path("demo") / "Host.wav"));

  // A plain file stands where a parent folder is needed, so the demo folder cannot be made below
  // it.
  write_text(path("blocker"), "not a folder");
  EXPECT_FALSE(build_demo_session(path("blocker") / "demo", writers.table()));
}

TEST_F(DemoSessionTest, TheSessionFileIsNamedByTheTitleAndItsFailureReported) {
  FakeWriters writers;
  const auto written = write_demo_session(path("demo"), writers.table());
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(*written, path("demo") / "Morning Show, Episode 3.zsound");
  EXPECT_EQ(writers.session_files, std::vector<std::filesystem::path>{*written});

  FakeWriters failing;
  failing.session_error = document::ProjectFileError::not_a_container();
  const auto refused = write_demo_session(path("again"), failing.table());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), failing.session_error->display());
}

TEST_F(DemoSessionTest, InGermanTheFilesAndTheSessionHaveGermanNames) {
  l10n::testing::UiLanguageGuard language;
  // The names are chosen while the session is built, so the language has to be set before that. It
  // is global state, and the guard is therefore in place first.
  l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::de));
  FakeWriters writers;
  const auto written = write_demo_session(path("demo"), writers.table());
  ASSERT_TRUE(written) << written.error();
  std::vector<std::string> names;
  for (const auto& file : writers.written) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Begrüßung.wav", "Moderation.wav", "Gast.wav",
                                             "Musik.wav", "Übergang.wav", "Geräusche.wav"}));
  EXPECT_EQ(*written, path("demo") / "Morgenshow, Folge 3.zsound");
}

// Counts sign changes between neighbours within [from, to), where `to` may not exceed the number
// of samples. Zero counts as positive: -1, 0, 1 is one crossing, and 1, 0, 1 is none.
std::size_t zero_crossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  std::size_t count = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++count;
  }
  return count;
}

TEST(DemoSoundsTest, TheSweepRisesAboutNinefold) {
  const dsp::AudioBuffer sweep = demo_sweep();
  ASSERT_EQ(sweep.frames(), 72000u);
  const auto& samples = sweep.channels[0];
  // Both windows are 4800 frames, a tenth of a second. A tone of f Hz crosses zero 2f times a
  // second, so the ratio of the counts is the ratio of the average frequencies. The bounds 8 and
  // 10 leave room because the pitch moves within a window and counts are whole numbers.
  const double first = static_cast<double>(zero_crossings(samples, 0, 4800));
  const double last = static_cast<double>(zero_crossings(samples, 72000 - 4800, 72000));
  EXPECT_GT(last / first, 8.0);
  EXPECT_LT(last / first, 10.0);
  EXPECT_EQ(samples[0], 0.0f);
}

TEST(DemoSoundsTest, TheChimesSecondNoteStartsAtFrame28800) {
  const dsp::AudioBuffer chime = demo_chime();
  ASSERT_EQ(chime.frames(), 96000u);
  // The first note alone, from its published formula.
  const auto first_note = [](std::size_t n) {
    const float t = static_cast<float>(n) / 48000.0f;
    return 0.2f * std::exp(-4.0f * t) *
           (std::sin(6.2831855f * 880.0f * t) + 0.4f * std::sin(6.2831855f * 2428.8f * t));
  };
  float before = 0.0f;
  // Frame 28800, 0.6 seconds in, is included on purpose: a sine that starts there is still 0, so a
  // difference can first show at 28801.
  for (std::size_t n = 0; n <= 28800; ++n) before = std::max(before, std::fabs(chime.channels[0][n] - first_note(n)));
  float after = 0.0f;
  // These 99 frames, about two milliseconds, are enough for the second note to move the sum away
  // from the first note alone.
  for (std::size_t n = 28801; n < 28900; ++n) after = std::max(after, std::fabs(chime.channels[0][n] - first_note(n)));
  EXPECT_LT(before, 1e-6f);
  EXPECT_GT(after, 0.05f);
}

TEST(DemoSoundsTest, TheMusicBedIsStereoWithTheRightChannelQuieter) {
  const dsp::AudioBuffer bed = demo_music_bed();
  ASSERT_EQ(bed.channels.size(), 2u);
  ASSERT_EQ(bed.frames(), 1152000u);
  for (std::size_t n : {1000u, 100000u, 1000000u}) {
    // Dividing by the left level 0.08 and multiplying by the right level 0.072 gives 0.9 of the
    // left sample. The comparison allows for float rounding, and the three frames lie far apart
    // within the bed.
    EXPECT_FLOAT_EQ(bed.channels[1][n], bed.channels[0][n] / 0.08f * 0.072f);
  }
}

}  // namespace
}  // namespace sound_app::app
