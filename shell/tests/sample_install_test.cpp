/*
 * Checks the built-in samples and how they are copied to disk and opened. The first tests compare
 * the list itself with the expected texts and bytes. The fixture then installs samples through the
 * app, with a temporary home as the data folder and a host that notes the paths it was asked to
 * open; a failure shows up as a log line and a toast. The last tests call install_sample_files
 * directly on small samples of their own, to check how names are chosen and refused.
 */
#include "shell/home/sample.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "audio/decode.h"
#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "document/session_file/open_session_file.h"
#include "shell/tests/start_content.h"
#include "texts/language.h"
#include "ui/test/harness.h"
#include "widgets/toast.h"

namespace shell::home {
namespace {

namespace fs = std::filesystem;
using base::testing::read_file_text;

// The reference points into the given vector, which must outlive it.
const Sample& built_in(const std::vector<Sample>& samples, std::string_view id) {
  const auto found = std::ranges::find(samples, id, &Sample::id);
  if (found == samples.end()) ADD_FAILURE() << "no sample " << id;
  return *found;
}

std::string text_of(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// A set, because a directory is listed in no fixed order.
std::set<std::string> entries_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(BuiltInSamples, SixInOrderOnlyThePodcastWithCompanionsEveryFlagFalse) {
  // The expected texts below are those of language 0, so it is set before the list is built.
  l10n::ui_language = 0;
  const std::vector<Sample> samples = built_in_samples();
  struct Row {
    std::string id, title, summary, detail, file_name;
  };
  const std::vector<Row> expected{
      {"two-voices", "Dialogue with hum", "Two voices with mains hum, room noise and clicks to clean up.", "Speech, 0:37",
       "Dialogue with hum.flac"},
      {"podcast", "Podcast session", "Two voices on their own tracks and a piano bed to mix under them.",
       "Session, 3 tracks", "Podcast session.zsound"},
      {"voiceover", "Narration with clicks", "A calm reading with breaths and two small mouth clicks.", "Speech, 0:27",
       "Narration with clicks.flac"},
      {"lecture", "Reading with fan noise",
       "Speech over a steady fan, with a second and a half of noise alone at the start.", "Speech, 0:24",
       "Reading with fan noise.flac"},
      {"piano", "Piano piece", "A calm solo piano phrase to trim, fade and export.", "Music, 0:43", "Piano piece.mp3"},
      {"birds", "Birds at dawn", "Birdsong and a woodpecker recorded outdoors, for effects and fades.",
       "Field recording, 0:36", "Birds at dawn.mp3"},
  };
  // Stops here on a wrong count, since the loop indexes both lists by the same i.
  ASSERT_EQ(samples.size(), expected.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(samples[i].id, expected[i].id);
    EXPECT_EQ(samples[i].title, expected[i].title);
    EXPECT_EQ(samples[i].summary, expected[i].summary);
    EXPECT_EQ(samples[i].detail, expected[i].detail);
    EXPECT_EQ(samples[i].file_name, expected[i].file_name);
    EXPECT_FALSE(samples[i].bytes.empty());
    EXPECT_FALSE(samples[i].picture.empty());
    EXPECT_FALSE(samples[i].flag);
    // Holds for both cases at once: companions are empty for each sample but the podcast.
    EXPECT_EQ(samples[i].companions.empty(), samples[i].id != "podcast");
  }
  const Sample& podcast = built_in(samples, "podcast");
  ASSERT_EQ(podcast.companions.size(), 2u);
  EXPECT_EQ(podcast.companions[0].file_name, "Dialogue.flac");
  EXPECT_EQ(podcast.companions[1].file_name, "Piano.mp3");
  // The podcast's music is the same recording as the piano sample, byte for byte, while its
  // dialogue is a different one from the two-voices sample.
  EXPECT_EQ(text_of(podcast.companions[1].bytes), text_of(built_in(samples, "piano").bytes));
  EXPECT_NE(text_of(podcast.companions[0].bytes), text_of(built_in(samples, "two-voices").bytes));
}

TEST(BuiltInSamples, TextsFollowTheLanguageAndIdsStay) {
  l10n::ui_language = 1;
  const std::vector<Sample> samples = built_in_samples();
  // The language is set back before the checks, so a title that still differs was settled when the
  // list was built.
  l10n::ui_language = 0;
  ASSERT_EQ(samples.size(), 6u);
  EXPECT_EQ(samples[0].id, "two-voices");
  EXPECT_NE(samples[0].title, "Dialogue with hum");
  // The file name stays the same in another language, as the id does.
  EXPECT_EQ(samples[0].file_name, "Dialogue with hum.flac");
}

// The data folder of a home fixture, with the host whose content notes what it was asked to open.
class SampleInstallTest : public ::testing::Test {
 protected:
  SampleInstallTest() {
    l10n::ui_language = 0;
    // The app and the test share this host, which lets a test read what the app opened.
    host = std::make_shared<testing::StartHost>();
    h.app().set_global(AppHostGlobal{host});
    // Samples go into a "samples" folder below this one, and that folder does not exist at the
    // start of a test.
    h.app().set_global(SamplesFolderGlobal{home.path() / "Library/Application Support/orvandel"});
  }

  fs::path samples_folder() const { return home.path() / "Library/Application Support/orvandel/samples"; }
  void install(const Sample& sample) {
    h.app().update([&](ui::App& app) { sample.install(app); });
  }
  // One inner list per request to open, so the outer size counts the requests.
  const std::vector<std::vector<fs::path>>& opened() const { return host->content.opened; }
  // The text of the toast now showing, or none if no toast was ever set up or none is current. It
  // also checks that the toast is not marked as an error, which holds for the failure notices too.
  std::optional<std::string> notice() {
    if (!h.app().has_global<ui::ToastState>()) return std::nullopt;
    const auto& current = h.app().global<ui::ToastState>().current;
    if (!current) return std::nullopt;
    EXPECT_FALSE(current->is_error);
    return current->message;
  }

  // Declared before the harness and so destroyed after it: the folder is still there while the app
  // shuts down.
  base::testing::TempFolder home;
  ui::test::Harness h;
  std::shared_ptr<testing::StartHost> host;
  const std::vector<Sample> samples = built_in_samples();
};

TEST_F(SampleInstallTest, PianoThreeTimesGivesNumberedCopiesEachOpened) {
  const Sample& piano = built_in(samples, "piano");
  for (int i = 0; i < 3; ++i) install(piano);
  // The first copy keeps the plain name. Numbers start at 2 and go before the extension, so the
  // file type stays readable.
  const std::vector<std::string> names{"Piano piece.mp3", "Piano piece 2.mp3", "Piano piece 3.mp3"};
  ASSERT_EQ(opened().size(), 3u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(opened()[i], std::vector<fs::path>{samples_folder() / names[i]});
    EXPECT_EQ(read_file_text(samples_folder() / names[i]), text_of(piano.bytes));
  }
  // The copy belongs to the user, who must be able to save changes to it.
  const auto mode = fs::status(samples_folder() / names[0]).permissions();
  EXPECT_EQ(mode & fs::perms::owner_write, fs::perms::owner_write);
  EXPECT_EQ(notice(), std::nullopt);
}

TEST_F(SampleInstallTest, PodcastTwiceGivesTwoFoldersThatOpenWithTheirMedia) {
  const Sample& podcast = built_in(samples, "podcast");
  install(podcast);
  install(podcast);
  ASSERT_EQ(opened().size(), 2u);
  // With companions the number goes to the folder, and the files inside keep their names, because
  // the session refers to its media by name.
  for (const char* folder : {"Podcast session", "Podcast session 2"}) {
    SCOPED_TRACE(folder);
    const fs::path dir = samples_folder() / folder;
    // Comparing the whole set also shows that no other file is left in the folder.
    EXPECT_EQ(entries_in(dir),
              (std::set<std::string>{"Dialogue.flac", "Piano.mp3", "Podcast session.zsound"}));
    EXPECT_EQ(read_file_text(dir / "Piano.mp3"), text_of(podcast.companions[1].bytes));

    // Opens the installed copy as a document, to prove that the files work together and not merely
    // exist.
    auto tab = sound_app::document::open_session_file(dir / "Podcast session.zsound");
    ASSERT_TRUE(tab.has_value());
    const auto& session = std::get<sound_app::session::Session>(tab->document().body);
    EXPECT_EQ(session.sample_rate, 44100u);
    ASSERT_EQ(session.tracks.size(), 3u);
    EXPECT_EQ(session.tracks[0].name, "Host");
    EXPECT_EQ(session.tracks[1].name, "Guest");
    EXPECT_EQ(session.tracks[2].name, "Music");
    EXPECT_EQ(session.tracks[0].clips.size(), 3u);
    EXPECT_EQ(session.tracks[1].clips.size(), 3u);
    ASSERT_EQ(session.tracks[2].clips.size(), 1u);
    EXPECT_EQ(session.tracks[2].channels, 2u);
    // The music lies under the voices: its gain is below 0 dB, and it fades in and out.
    EXPECT_LT(session.tracks[2].clips[0].gain_db, 0.0F);
    EXPECT_GT(session.tracks[2].clips[0].fade_in.length, 0u);
    EXPECT_GT(session.tracks[2].clips[0].fade_out.length, 0u);
    // Seven clips (3 + 3 + 1) share two media files, the dialogue and the piano.
    ASSERT_EQ(session.media.size(), 2u);
    for (const auto& media : session.media) {
      // Looks the media up from the session's own folder. The parent must be that folder, so the
      // second copy uses its own files and not those of the first.
      const auto found = media.locate(dir);
      ASSERT_TRUE(std::holds_alternative<sound_app::session::MediaFound>(found)) << media.path;
      const fs::path path = std::get<sound_app::session::MediaFound>(found).path;
      EXPECT_EQ(path.parent_path(), dir);
      const auto decoded = sound_app::audio::decode_audio_file(path, sound_app::session::AudioLimits{});
      ASSERT_TRUE(decoded.has_value());
      // The length written in the session must match the frames the file really decodes to.
      EXPECT_EQ(decoded->samples.frames(), media.frames);
      // An absolute path would tie the session to one place, and the copy could not be moved.
      EXPECT_FALSE(media.path.is_absolute());
    }
  }
  EXPECT_EQ(opened()[1], std::vector<fs::path>{samples_folder() / "Podcast session 2/Podcast session.zsound"});
}

TEST_F(SampleInstallTest, APlainFileWithThePodcastsNameMovesItToTheNextFolder) {
  // A plain file takes a folder's name just as a folder does. The installer goes on to number 2
  // and leaves the file's content alone.
  home.write("Library/Application Support/orvandel/samples/Podcast session", "not a folder");
  install(built_in(samples, "podcast"));
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], std::vector<fs::path>{samples_folder() / "Podcast session 2/Podcast session.zsound"});
  EXPECT_EQ(read_file_text(samples_folder() / "Podcast session"), "not a folder");
}

TEST_F(SampleInstallTest, AllNineHundredNinetyNineNamesTakenFailsWithANoticeAndOpensNothing) {
  // The name without a number counts as the first, so with 2 to 999 all 999 names are taken.
  home.write("Library/Application Support/orvandel/samples/Birds at dawn.mp3", "1");
  for (int n = 2; n <= 999; ++n) {
    home.write(fmt::format("Library/Application Support/orvandel/samples/Birds at dawn {}.mp3", n), "n");
  }
  base::testing::CapturedLog log;
  install(built_in(samples, "birds"));
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(notice(), "The sample could not be copied: no free name for the sample");
  // The log names the sample by its id, which does not change with the language, while the notice
  // carries the reason alone.
  EXPECT_EQ(log.lines, std::vector<std::string>{"[WARN shell::home::view] sample birds: no free name for the sample"});
  EXPECT_EQ(read_file_text(samples_folder() / "Birds at dawn.mp3"), "1");
}

TEST_F(SampleInstallTest, ASamplesFolderThatCannotBeMadeLogsTheIdAndShowsTheNotice) {
  // A file stands where the folder should go, so creating the folder fails.
  home.write("Library/Application Support/orvandel/samples", "a file where the folder goes");
  base::testing::CapturedLog log;
  install(built_in(samples, "two-voices"));
  EXPECT_TRUE(opened().empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("[WARN shell::home::view] sample two-voices: ")) << log.lines[0];
  // The reason comes from the system and may differ between machines, so it is cut from the log
  // line instead of being spelled out. The first ": " is the one after the id, as the colons in
  // shell::home::view have no space behind them; adding 2 skips it.
  const std::string error = log.lines[0].substr(log.lines[0].find(": ") + 2);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(notice(), "The sample could not be copied: " + error);
}

TEST_F(SampleInstallTest, WithoutADataFolderNothingHappens) {
  // No folder is a quiet case: neither a log line nor a notice, unlike a folder that cannot be
  // made.
  h.app().set_global(SamplesFolderGlobal{std::nullopt});
  base::testing::CapturedLog log;
  install(built_in(samples, "piano"));
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(notice(), std::nullopt);
  EXPECT_FALSE(fs::exists(home.path() / "Library"));
}

// The naming rules on samples of our own.
TEST(SampleFiles, NamesAndTheirFailures) {
  const std::vector<std::uint8_t> bytes{'x'};
  struct Row {
    std::string_view name;
    std::string_view file_name;
    std::vector<Companion> companions;
    std::string result;  // the installed path under the folder, or the error's text
  };
  // Neither ff nor fe can occur in UTF-8. The stem is replaced by "Sample", and the extension is
  // kept.
  const std::string bad_stem = std::string("\xff\xfe") + ".wav";
  // Only the last component of a name is used, so "../../elsewhere/Take.wav" lands in the samples
  // folder as Take.wav. "sub/" ends in a slash and has no last component, so it is refused like an
  // empty name. A single companion is enough to put the sample into a folder named after its stem.
  const std::vector<Row> rows{
      {"a plain name", "Take.wav", {}, "Take.wav"},
      {"only the final component", "../../elsewhere/Take.wav", {}, "Take.wav"},
      {"no extension", "Notes", {}, "Notes"},
      {"a leading dot is no extension", ".hidden", {}, ".hidden"},
      {"a stem that is not UTF-8", bad_stem, {}, "Sample.wav"},
      {"no final component", "", {}, "a sample needs a file name"},
      {"a folder name", "sub/", {}, "a sample needs a file name"},
      {"companions in a folder of the stem", "Mix.zsound", {{"a.flac", bytes}}, "Mix/Mix.zsound"},
      {"a companion without a name", "Mix.zsound", {{"", bytes}}, "a companion needs a file name"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh folder for each row, so that no name is taken and no number is added.
    base::testing::TempFolder folder;
    Sample sample = Sample::make("own", "Own", "", "", row.file_name, bytes, {});
    sample.companions = row.companions;
    // The "samples" folder is not there yet, so the installer has to create it.
    const auto installed = install_sample_files(sample, folder / "samples");
    if (installed) {
      EXPECT_EQ(*installed, folder / "samples" / row.result);
      EXPECT_EQ(read_file_text(*installed), "x");
    } else {
      EXPECT_EQ(installed.error(), row.result);
    }
  }
}

TEST(SampleFiles, ASecondInstallWithoutAnExtensionIsNumberedToo) {
  base::testing::TempFolder folder;
  const std::vector<std::uint8_t> bytes{'x'};
  const Sample sample = Sample::make("own", "Own", "", "", "Notes", bytes, {});
  ASSERT_TRUE(install_sample_files(sample, folder.path()));
  // Without an extension the number simply ends the name.
  EXPECT_EQ(install_sample_files(sample, folder.path()), folder / "Notes 2");
}

}  // namespace
}  // namespace shell::home
