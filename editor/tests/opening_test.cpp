/*
 * Checks how paths become tabs and how audio files become clips, through the real editor with test
 * doubles around it. A path is first sorted by its extension and compared with the open tabs;
 * after that it is loaded in the background, and the result comes back as a post to the app. So a
 * test either lets `run` or `settle` carry the work to its end, or uses `update` and steps through
 * the posts itself to look at a state in between. Inserts take the same loading path, but end as a
 * history step in the active session, with the decoded audio put in the tab's media cache.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "audio/export/export_to_file.h"
#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "editor/documents/dropped_files.h"
#include "editor/documents/opening.h"
#include "editor/editor_tasks.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;
using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// Both the format the test files are written in and the save format an opened WAV is expected to
// take over.
constexpr audio::ExportFormat kWav24{audio::ExportFormat::Wav{audio::PcmDepth::Int24}};

// Writes a WAV of `channels` channels of `frames` frames at 48 kHz.
std::filesystem::path write_wav(const std::filesystem::path& path, std::size_t channels, std::size_t frames = 480) {
  // Silence is enough, as the tests look at lengths, channels and names. A failed write is
  // recorded as a failure but does not stop the test, and the path is returned all the same.
  const dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48000, channels, frames);
  if (!audio::export_to_file(audio, kWav24, {}, {}, path)) ADD_FAILURE() << "cannot write " << path;
  return path;
}

TEST(OpeningTest, TheKindComesFromTheLowerCasedExtension) {
  // A name that only starts with a dot, such as ".wav", has no extension, so it is refused, as is
  // a path that ends in a slash. The literal with \xff is in two parts because a hex escape takes
  // in every hex digit after it, and the "a" of "av" is one.
  const std::vector<std::pair<std::string, OpenKind>> rows = {
      {"Take.WAV", OpenKind::Audio},      {"/a/b.flac", OpenKind::Audio}, {"x.Opus", OpenKind::Audio},
      {"show.ZSound", OpenKind::Session}, {".wav", OpenKind::Refused},    {"..", OpenKind::Refused},
      {"notes.txt", OpenKind::Refused},   {"README", OpenKind::Refused},  {"/a/", OpenKind::Refused},
      {"a.w\xff" "av", OpenKind::Refused},
  };
  for (const auto& [path, kind] : rows) EXPECT_EQ(open_kind(path), kind) << path;
}

// Opening finds a path's tab by the rule that tells the left panel's recent documents from the
// open ones: a leading "." is a component of its own.
TEST(OpeningTest, ATabIsTheSamePathAsTheRecentListTellsIt) {
  struct Row {
    const char* tab;
    const char* given;
    bool same;
  };
  // Doubled slashes and a "." inside the path make no difference, and "/./a" equals "/a" since the
  // dot there follows the root. ".." is not resolved, as that could change the meaning where a
  // folder is a link, and upper and lower case differ.
  const std::vector<Row> rows = {
      {"a/b.wav", "a//b.wav", true},   {"a/b.wav", "a/./b.wav", true},    {"/a/b.wav", "/./a/b.wav", true},
      {"a/b.wav", "./a/b.wav", false}, {"a/b.wav", "a/c/../b.wav", false}, {"a/b.wav", "a/B.wav", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.tab) + " against " + row.given);
    EXPECT_EQ(same_path(row.tab, row.given), row.same);
    std::vector<DocumentTab> tabs;
    tabs.push_back(file_tab(10, "b.wav", false, row.tab));
    const std::vector<std::filesystem::path> recent{row.given};
    // An empty list means that the recent path was taken for the open tab. This must agree with
    // `same_path`, or a file could be listed as recent while its tab is open.
    EXPECT_EQ(paths_not_open(recent, tabs, 8).empty(), row.same);
  }
}

TEST(OpeningTest, OpenErrorsHaveTheirTexts) {
  // The language is global state that another test may have changed, and the rows are in English.
  l10n::ui_language.store(0);
  const std::vector<std::pair<audio::OpenError, std::string>> rows = {
      {audio::OpenError::damaged(), "The file could not be opened."},
      {audio::OpenError::newer(), "This file was made by a newer version. Update the app to open it."},
      {audio::OpenError::other_app(), "This file belongs to another app of the suite."},
      {audio::OpenError::unsupported(), "This kind of file cannot be opened here."},
      {audio::OpenError::too_large(), "The file is too large to open."},
      {audio::OpenError::unreadable("permission denied"), "The file could not be opened. (permission denied)"},
  };
  for (const auto& [error, text] : rows) EXPECT_EQ(open_error_message(error), text) << error.name();
}

// Neither file exists on disk, so an attempt to read would end in an error notice. That no notice
// is shown is the proof that nothing was read.
TEST(OpeningTest, AnOpenPathActivatesItsTabAndReadsNothing) {
  EditorFixture fx;
  fx.open(file_tab(10, "b.wav", false, std::filesystem::path("a/b.wav")));
  fx.open(file_tab(10, "other.wav"));
  // The path is spelled differently from the tab's on purpose, and "other.wav" is active at this
  // point, so the tab has to be found and brought to the front. The lesson number 4 is handed on
  // to that tab.
  fx.run([](Editor& e, EditorContext& cx) { e.open_path("a//b.wav", 4, cx); });
  EXPECT_EQ(fx.read().tabs.size(), 2u);
  EXPECT_EQ(fx.read().active_tab, 0u);
  EXPECT_EQ(fx.tab(0).lesson, 4);
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"open"});
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST(OpeningTest, RefusedAndFailedOpensOpenNoTab) {
  base::testing::TempFolder folder;
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the editor opens the file.
  std::ofstream(folder / "bad.zsound") << "not a zip";
  std::ofstream(folder / "bad.wav") << "not audio";
  // The first two files are not created: their extensions alone refuse them, before a read could
  // fail. The last two pass that check and fail on their content.
  const std::vector<std::pair<std::filesystem::path, std::string>> rows = {
      {folder / "notes.txt", "This kind of file cannot be opened here."},
      {folder / "README", "This kind of file cannot be opened here."},
      {folder / "bad.zsound", "The file could not be opened."},
      {folder / "bad.wav", "This kind of file cannot be opened here."},  // what the decoder says
  };
  for (const auto& [path, text] : rows) {
    // A new editor for each row, so that one notice and no tab can be expected every time.
    EditorFixture fx;
    fx.run([&](Editor& e, EditorContext& cx) { e.open_path(path, std::nullopt, cx); });
    EXPECT_TRUE(fx.read().tabs.empty()) << path;
    ASSERT_EQ(fx.notices.shown.size(), 1u) << path;
    EXPECT_EQ(fx.notices.shown[0], (Toast{text, true})) << path;
    EXPECT_TRUE(fx.shell.recents.empty());
  }
  EditorFixture missing;
  missing.run([&](Editor& e, EditorContext& cx) { e.open_path(folder / "gone.zsound", std::nullopt, cx); });
  ASSERT_EQ(missing.notices.shown.size(), 1u);
  // What follows the bracket is the system's reason, which differs between platforms, so only the
  // beginning is compared.
  EXPECT_TRUE(missing.notices.shown[0].message.starts_with("The file could not be opened. (")) << missing.notices.shown[0].message;
}

TEST(OpeningTest, AnAudioFileOpensCleanAndAWideOneAsDirtyStereo) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  fx.run([&](Editor& e, EditorContext& cx) { e.open_path(write_wav(folder / "Take.WAV", 1), 2, cx); });
  ASSERT_EQ(fx.read().tabs.size(), 1u);
  EXPECT_EQ(fx.tab(0).name, "Take.WAV");
  EXPECT_EQ(fx.tab(0).lesson, 2);
  // Nothing was changed on the way in, so the tab counts as saved, and the journal below has
  // nothing to keep for it.
  EXPECT_TRUE(fx.tab(0).clean());
  EXPECT_EQ(fx.tab(0).save_format, document::SaveFormat::audio(kWav24));
  EXPECT_EQ(fx.shell.recents, std::vector<std::filesystem::path>{folder / "Take.WAV"});
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"open"});
  EXPECT_TRUE(fx.journalled().empty());

  // Four channels are mixed to two, so the tab no longer matches its file. It opens dirty and is
  // journalled at once, while the mono file before it was not.
  fx.run([&](Editor& e, EditorContext& cx) { e.open_path(write_wav(folder / "wide.wav", 4), std::nullopt, cx); });
  ASSERT_EQ(fx.read().tabs.size(), 2u);
  EXPECT_EQ(fx.tab(1).sound_file()->audio->channels.size(), 2u);
  EXPECT_FALSE(fx.tab(1).clean());
  EXPECT_EQ(fx.journalled(), std::vector<std::uint32_t>{2});
  EXPECT_EQ(fx.notices.shown.back(),
            (Toast{"This file had more than two channels; it opened as stereo. Save As keeps the original.", false}));
  EXPECT_EQ(fx.read().active_tab, 1u);
}

TEST(OpeningTest, AnAudioFileOpensWithTheSummaryOfItsSamples) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  // `update` and not `run`, since the test has to see the tab at the moment it appears, before the
  // remaining work is done.
  fx.update([&](Editor& e, EditorContext& cx) { e.open_path(write_wav(folder / "take.wav", 2, 4800), std::nullopt, cx); });
  // Each turn waits for a background result and then runs it, and the loop ends with the turn that
  // opens the tab.
  while (fx.read().tabs.empty()) {
    fx.h.app().wait_for_posts();
    fx.h.app().run_posted();
  }
  // From the moment the tab is there, so no frame of it lacks the summary.
  const DocumentTab& tab = fx.tab(0);
  const auto caches = fx.read().view_caches.find(tab.id);
  ASSERT_NE(caches, fx.read().view_caches.end());
  ASSERT_NE(caches->second.wave_summary, nullptr);
  // The cache remembers which audio its summary was made from. It must be the very object the tab
  // holds, not an equal copy, or the summary would count as out of date.
  EXPECT_EQ(caches->second.summary_source.lock(), tab.sound_file()->audio);
  EXPECT_EQ(fx.summaries.last_source.load(), tab.sound_file()->audio.get());
  EXPECT_FALSE(tab.summary_running);
  fx.settle();
  // Checked after settling, because a second build would be started only by work that comes after
  // the opening.
  EXPECT_EQ(fx.summaries.builds, 1);  // and none is built again
}

// A loader that holds each file until the test lets it go.
struct HeldLoads {
  // `hold` makes a gate for a file name and `set_value` on that gate lets the load go on. Call it
  // once per name and before loading starts: a promise gives out its future a single time, and the
  // loader reads `waits` from background threads.
  std::map<std::string, std::promise<void>> gates;
  std::map<std::string, std::shared_future<void>> waits;
  void hold(const std::string& name) { waits[name] = gates[name].get_future().share(); }
  AudioLoader loader() {
    // The loader keeps a pointer to this object, which therefore has to outlive the loads. A file
    // without a gate makes `at` throw.
    return [this](const std::filesystem::path& path) {
      waits.at(path.filename().string()).wait();
      return audio::load_audio_file(path);
    };
  }
};

TEST(OpeningTest, TabsAppearInTheOrderTheirLoadsFinish) {
  base::testing::TempFolder folder;
  write_wav(folder / "A.wav", 1);
  write_wav(folder / "B.wav", 1);
  // Declared before the fixture, so it is destroyed after it and the loader's pointer stays good.
  HeldLoads held;
  held.hold("A.wav");
  held.hold("B.wav");
  EditorFixture fx;
  fx.update([&](Editor& e, EditorContext&) { e.services.load_audio = held.loader(); });
  fx.panels->open_answers = {std::vector<std::filesystem::path>{folder / "A.wav", folder / "B.wav"}};
  fx.update([](Editor& e, EditorContext& cx) { e.prompt_open(cx); });
  // Both loads have started; only B's may finish.
  while (fx.h.app().background_in_flight() < 2) fx.h.app().run_posted();
  // A.wav was chosen first but is still held, so B.wav has to become tab 0.
  held.gates["B.wav"].set_value();
  while (fx.read().tabs.empty()) {
    fx.h.app().wait_for_posts();
    fx.h.app().run_posted();
  }
  EXPECT_EQ(fx.tab(0).name, "B.wav");
  held.gates["A.wav"].set_value();
  fx.settle();
  ASSERT_EQ(fx.read().tabs.size(), 2u);
  EXPECT_EQ(fx.tab(1).name, "A.wav");
  EXPECT_EQ(fx.panels->open_options[0].multiple, true);
  EXPECT_EQ(fx.panels->open_options[0].folders, false);
}

TEST(OpeningTest, ADismissedOpenPanelOpensNothing) {
  EditorFixture fx;
  // No answer was set for the panel, which stands for a user who closes it without choosing.
  fx.run([](Editor& e, EditorContext& cx) { e.prompt_open(cx); });
  EXPECT_EQ(fx.panels->open_options.size(), 1u);
  EXPECT_TRUE(fx.read().tabs.empty());
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST(OpeningTest, AnInsertedFileBecomesAClipOnANewTrackNamedAfterIt) {
  struct Case {
    std::string file;
    session::TrackKind kind;
  };
  // "ZENE" in capitals shows that the music words are found whatever the case.
  const std::vector<Case> cases = {{"Theme Song.wav", session::TrackKind::Music},
                                   {"interview.wav", session::TrackKind::Dialogue},
                                   {"ZENE.wav", session::TrackKind::Music}};
  for (const Case& c : cases) {
    base::testing::TempFolder folder;
    EditorFixture fx;
    fx.open(session_tab(0));
    // An insert starts at the play position, so the clip below is expected at frame 1000. Its
    // length is the file's 4800 frames, as file and session share a rate.
    fx.run([](Editor& e, EditorContext&) { e.play.play_position = 1000; });
    fx.run([&](Editor& e, EditorContext& cx) { e.load_files(write_wav(folder / c.file, 1, 4800), std::nullopt, false, cx); });
    const session::Session& s = *fx.tab(0).session();
    ASSERT_EQ(s.tracks.size(), 1u) << c.file;
    EXPECT_EQ(s.tracks[0].name, std::filesystem::path(c.file).stem().string());
    EXPECT_EQ(s.tracks[0].kind, c.kind) << c.file;
    ASSERT_EQ(s.tracks[0].clips.size(), 1u);
    EXPECT_EQ(s.tracks[0].clips[0].start, 1000u);
    EXPECT_EQ(s.tracks[0].clips[0].length, 4800u);
    ASSERT_EQ(s.media.size(), 1u);
    EXPECT_EQ(s.media[0].frames, 4800u);
    EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Insert audio");
    // The temporary from `lock` keeps the cache locked until the statement ends, so the lookup is
    // covered by it.
    EXPECT_TRUE(fx.tab(0).media_cache->lock()->decoded.contains(s.media[0].id));
  }
}

TEST(OpeningTest, AnInsertOnAFileTabDoesNotWork) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  fx.open(file_tab(10));
  // The file itself is good. What fails is the target, a file tab without tracks, so the notice is
  // a plain one and no step is added.
  fx.run([&](Editor& e, EditorContext& cx) { e.load_files(write_wav(folder / "x.wav", 1), std::nullopt, true, cx); });
  EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{Toast{"That did not work.", false}}));
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
  EditorFixture failing;
  failing.open(session_tab());
  // Here the target is right and the file is missing, which is reported as an error.
  failing.run([&](Editor& e, EditorContext& cx) { e.load_files(folder / "nothing.wav", 0, true, cx); });
  ASSERT_EQ(failing.notices.shown.size(), 1u);
  EXPECT_TRUE(failing.notices.shown[0].error);
}

TEST(OpeningTest, AnInsertWaitsForABusyCacheAndKeepsItsAudio) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  fx.open(session_tab());
  const auto cache = fx.tab(0).media_cache;
  // Keeps the cache locked from outside, as a running render would, until `release`.
  testing::CacheHeldElsewhere render(cache);
  fx.run([&](Editor& e, EditorContext& cx) { e.load_files(write_wav(folder / "x.wav", 1), 0, true, cx); });
  EXPECT_EQ(fx.tab(0).session()->tracks[0].clips.size(), 1u);  // the edit did not wait
  // Time passes while the cache is still held, so a retry in this span cannot store the audio.
  fx.h.advance(std::chrono::milliseconds(100));
  render.release();
  // The clip is already in the session but its audio is not yet in the cache. The next 100 ms give
  // the editor the time to try again.
  EXPECT_TRUE(cache->lock()->decoded.empty());
  fx.h.advance(std::chrono::milliseconds(100));
  fx.settle();  // the harness stops before work that a timer posted
  EXPECT_EQ(cache->lock()->decoded.size(), 1u);
}

// A file of `frames` silent frames at `rate`, written as WAV.
std::filesystem::path write_wav_at(const std::filesystem::path& path, std::uint32_t rate, std::size_t frames) {
  const dsp::AudioBuffer audio = dsp::AudioBuffer::silent(rate, 1, frames);
  if (!audio::export_to_file(audio, kWav24, {}, {}, path)) ADD_FAILURE() << "cannot write " << path;
  return path;
}

// A session of an Effects and a Music track (ids 1 and 2).
DocumentTab effects_and_music() {
  DocumentTab tab = session_tab(2);
  document::Document doc = tab.document();
  // The kinds are set on a copy of the document, which then starts a new tab, so they belong to
  // its first step and are not an edit.
  auto& s = std::get<session::Session>(doc.body);
  s.tracks.edit(0).kind = session::TrackKind::Effects;
  s.tracks.edit(1).kind = session::TrackKind::Music;
  return DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s.zsound", {});
}

struct InsertedAudio : ::testing::Test {
  void insert(const std::string& name, std::optional<std::size_t> track = std::nullopt, std::uint32_t rate = 48000,
              std::size_t frames = 4800) {
    const std::filesystem::path path = folder / name;
    // A name used before is not written again, so a second insert reads the same file and its
    // `rate` and `frames` have no effect.
    if (!std::filesystem::exists(path)) write_wav_at(path, rate, frames);
    fx.run([&](Editor& e, EditorContext& cx) { e.load_files(path, track, true, cx); });
  }
  const session::Session& session() { return *fx.tab(0).session(); }
  base::testing::TempFolder folder;
  EditorFixture fx;
};

TEST_F(InsertedAudio, TheFileNameDecidesANewTracksKindByAnyMusicWordInIt) {
  fx.open(session_tab(0));
  struct Row {
    std::string file;
    std::string track;
    session::TrackKind kind;
    std::string lesson;
  };
  // "Musician notes" counts as music because the word is also found inside a longer one. A music
  // track leads to the music lesson and a dialogue track to the voice lesson.
  const std::vector<Row> rows = {{"Theme Song Final.wav", "Theme Song Final", session::TrackKind::Music, "music"},
                                 {"interview.wav", "interview", session::TrackKind::Dialogue, "voice"},
                                 {"Musician notes.wav", "Musician notes", session::TrackKind::Music, "music"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].file);
    insert(rows[i].file);
    // All rows go into one session, so the new track is the last. The reference is good only until
    // the next insert.
    const session::Track& track = session().tracks.back();
    EXPECT_EQ(track.name, rows[i].track);
    EXPECT_EQ(track.kind, rows[i].kind);
    ASSERT_EQ(track.clips.size(), 1u);
    EXPECT_EQ(track.clips[0].name, rows[i].file) << "the clip keeps the whole file name";
    EXPECT_EQ(fx.shell.lessons.back(), rows[i].lesson);
    EXPECT_EQ(fx.tab(0).view.selected_track, track.id);
    EXPECT_EQ(fx.tab(0).view.selected_clips, std::vector<std::uint64_t>{track.clips[0].id});
  }
}

TEST_F(InsertedAudio, AGivenTrackKeepsItsKindAndTellsTheLessonByIt) {
  fx.open(effects_and_music());
  // The name would make a new track a music track, but the given track's own kind decides: it
  // stays Effects, and the lesson is "voice".
  insert("theme.wav", 0);
  EXPECT_EQ(session().tracks[0].kind, session::TrackKind::Effects);
  EXPECT_EQ(session().tracks[0].clips.size(), 1u);
  EXPECT_EQ(fx.shell.lessons.back(), "voice");
  insert("talk.wav", 1);
  EXPECT_EQ(fx.shell.lessons.back(), "music");
  // Tracks are given by index, and with two tracks 9 is past the end. The file is not lost but
  // goes to a third track.
  insert("late.wav", 9);
  EXPECT_EQ(session().tracks.size(), 3u) << "a track past the list gets a new one";
}

TEST_F(InsertedAudio, TheLengthIsInSessionFramesAndTheSameFileIsOneMedium) {
  fx.open(session_tab(1));
  insert("cd.wav", 0, 44100, 44100);
  // 44100 frames at 44.1 kHz are one second, which is 48000 frames of the session.
  EXPECT_EQ(session().tracks[0].clips[0].length, 48000u);
  insert("cd.wav", 0, 44100, 44100);
  // The second clip points to the medium that is there already, so neither the media list nor the
  // cache grows.
  EXPECT_EQ(session().media.size(), 1u);
  ASSERT_EQ(session().tracks[0].clips.size(), 2u);
  EXPECT_EQ(session().tracks[0].clips[1].media, session().tracks[0].clips[0].media);
  EXPECT_EQ(fx.tab(0).media_cache->lock()->decoded.size(), 1u);
}

TEST_F(InsertedAudio, AMissingMediumThatArrivesLeavesTheMissingList) {
  fx.open(session_tab(1));
  insert("voice.wav", 0);
  const std::uint64_t media = session().media[0].id;
  // The medium is listed twice to show that each of its entries goes, while 77, which did not
  // arrive, stays.
  fx.update([&](Editor& e, EditorContext&) { e.active()->missing_media = {media, 77, media}; });
  insert("voice.wav", 0);
  EXPECT_EQ(fx.tab(0).missing_media, std::vector<std::uint64_t>{77});
}

// A refused insert keeps nothing of the file: no cache entry, no lesson.
TEST_F(InsertedAudio, ARefusedInsertLeavesTheCacheAndTheLessonsAlone) {
  DocumentTab tab = session_tab(1);
  // With the id counter at its ceiling there is no id left for the new clip and medium, so the
  // step is refused although the file loads well.
  std::get<session::Session>(tab.history.steps[0].document.body).next_id = session::kIdCeiling;
  fx.open(std::move(tab));
  // Started after the tab is open, so that it catches the log of the insert.
  base::testing::CapturedLog log{base::log::Level::Info};
  insert("voice.wav", 0);
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
  // The decoded audio may go into the cache only once the step is accepted, or it would stay there
  // with no medium that uses it.
  EXPECT_TRUE(fx.tab(0).media_cache->lock()->decoded.empty());
  EXPECT_TRUE(fx.shell.lessons.empty());
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  EXPECT_FALSE(fx.notices.shown[0].error);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_TRUE(log.lines.back().starts_with("[INFO sound_app::editor] an edit was refused: ")) << log.lines.back();
}

TEST_F(InsertedAudio, AnotherTabInViewDropsTheFileSilently) {
  fx.open(session_tab(1));
  const std::filesystem::path path = write_wav_at(folder / "late.wav", 48000, 480);
  // Both calls are in one update, so the other tab is active before the load can report back. The
  // result is then for a tab no longer in view and is dropped.
  fx.update([&](Editor& e, EditorContext& cx) {
    e.load_files(path, 0, true, cx);
    e.open_tab(file_tab(10), std::nullopt, cx);
  });
  fx.settle();
  EXPECT_TRUE(fx.notices.shown.empty());
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
}

TEST(OpeningTest, InsertingAsksForFilesAndAimsAtTheSelectedTrack) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  DocumentTab tab = session_tab(2);
  // Track ids count from 1, so id 2 is the track at index 1.
  tab.view.selected_track = 2;
  fx.open(std::move(tab));
  fx.panels->open_answers = {std::vector<std::filesystem::path>{write_wav(folder / "x.wav", 1)}};
  fx.run([](Editor& e, EditorContext& cx) { e.prompt_insert_audio(cx); });
  const session::Session& s = *fx.tab(0).session();
  ASSERT_EQ(s.tracks.size(), 2u);
  EXPECT_TRUE(s.tracks[0].clips.empty());
  EXPECT_EQ(s.tracks[1].clips.size(), 1u);

  // On a file tab it asks for files to open instead.
  EditorFixture file;
  file.open(file_tab(10));
  // x.wav is still in the folder from the first half, so there is a real file to open.
  file.panels->open_answers = {std::vector<std::filesystem::path>{folder / "x.wav"}};
  file.run([](Editor& e, EditorContext& cx) { e.prompt_insert_audio(cx); });
  ASSERT_EQ(file.read().tabs.size(), 2u);
  EXPECT_EQ(file.tab(1).name, "x.wav");
}

}  // namespace
}  // namespace sound_app::editor
