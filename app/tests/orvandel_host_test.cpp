/*
 * Checks what the application's host gives the shell, from plain values up to requests carried out
 * on a live editor. The first tests build a host on its own and compare its texts, tables and
 * colour with expected ones in English and German. The later ones launch the whole program, where
 * a start card's action turns into a StartRequest handed to the main window's editor. A host built
 * with a callback passes the request to that callback instead, which is how the tests record
 * requests; one built without it acts on the real editor. The interface language is a process-wide
 * value, so tests that depend on it set it first.
 */
#include "app/orvandel_host.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "app/tests/in_process_launch.h"
#include "base/testing/captured_log.h"
#include "base/testing/file_test_folder.h"
#include "prefs/recent_files.h"
#include "shell/main_window_call.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "speech/model_environment.h"
#include "texts/language.h"
#include "ui/kit/layers.h"
#include "ui/test/harness.h"

namespace sound_app::app {
namespace {

using Kind = StartRequest::Kind;

TEST(OrvandelHostTest, TheContentAnswersItsSlots) {
  l10n::ui_language = 0;
  ui::test::Harness h;
  const OrvandelHost host;
  const shell::AppContent& content = host.home_content();
  // The host is its own content: the reference points into the same object and lives only as long
  // as the host does.
  EXPECT_EQ(&content, static_cast<const shell::AppContent*>(&host));
  EXPECT_EQ(content.content_revision(), 103);
  EXPECT_EQ(content.craft_name(), "audio editing");
  EXPECT_EQ(content.custom_format_label(), "Your own sample rate and channels");
  EXPECT_EQ(content.openable_extensions().size(), 18u);
  // The capital extension shows that letter case doesn't matter.
  EXPECT_TRUE(content.can_open_path("/music/Take 1.WAV"));
  EXPECT_FALSE(content.can_open_path("/music/notes.txt"));
  EXPECT_TRUE(content.reduce_motion_applies());
  EXPECT_EQ(content.start_subtitle(), std::nullopt);
  EXPECT_FALSE(content.shows_start_extras());
  EXPECT_TRUE(content.start_notices().empty());
  EXPECT_FALSE(content.thumbnail_override("/music/a.zsound").has_value());  // slot 17
  // Each call must give a new object, so two calls never compare equal.
  EXPECT_NE(content.new_callbacks(), content.new_callbacks());
  EXPECT_EQ(content.app_icon(), "icons/audio-waveform.svg");
  EXPECT_EQ(content.templates().size(), 1u);  // slots 8 to 10, read through the content
  EXPECT_EQ(content.samples().size(), 6u);
  EXPECT_EQ(content.guides().size(), 13u);
  // Without an editor there is nothing to read or run.
  EXPECT_TRUE(content.recent_documents(h.app()).empty());
  EXPECT_FALSE(content.with_editor(h.app(), [](editor::Editor&, editor::EditorContext&) {}));
  // There is nothing to check afterwards; the call just has to return when no editor exists.
  content.forget_recent("/music/a.wav", h.app());
}

// The tile, the task cards and the sample placeholders are the green of the document badge.
TEST(OrvandelHostTest, TheBrandColourIsTheBadgeGreen) {
  const ui::Rgba brand = OrvandelHost().brand_color();
  EXPECT_EQ(brand, (ui::Rgba{0x22 / 255.0F, 0xa5 / 255.0F, 0x5a / 255.0F, 1.0F}));
  const ui::Hsla hsla = ui::Hsla::from_rgba(brand);
  // Worked from the bytes 34, 165 and 90, green being the largest: the hue is (120 + 60 × 56 /
  // 131) / 360 = 0.4046, the saturation 131 / 199 = 0.6583 and the lightness 199 / 510 = 0.3902.
  EXPECT_NEAR(hsla.h, 0.4046F, 1e-4F);
  EXPECT_NEAR(hsla.s, 0.6583F, 1e-4F);
  EXPECT_NEAR(hsla.l, 0.3902F, 1e-4F);
}

// The comparable part of a HomeEntry. Its action is left out, since a pointer to a callable has no
// expected value to write in a table; StartEntriesTest covers the actions by clicking.
struct EntryRow {
  std::string id;
  std::string title;
  std::string subtitle;
  std::string keywords;
  std::string icon;
};

// Keeps the order of the entries, which is part of what the tables check.
std::vector<EntryRow> rows_of(const std::vector<shell::HomeEntry>& entries) {
  std::vector<EntryRow> rows;
  for (const shell::HomeEntry& e : entries) rows.push_back({e.id, e.title, e.subtitle, e.keywords, e.icon});
  return rows;
}

// Comparing two vectors of rows in EXPECT_EQ needs this operator.
bool operator==(const EntryRow& a, const EntryRow& b) {
  return a.id == b.id && a.title == b.title && a.subtitle == b.subtitle && a.keywords == b.keywords && a.icon == b.icon;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryRow; without it a failing table would print as raw bytes.
void PrintTo(const EntryRow& row, std::ostream* out) {
  *out << row.id << " | " << row.title << " | " << row.subtitle << " | " << row.keywords << " | " << row.icon;
}

TEST(OrvandelHostTest, TheStartScreenEntriesAreTheApplicationsTables) {
  l10n::ui_language = 0;
  const OrvandelHost host;
  const std::vector<EntryRow> tasks{
      {"clean-podcast", "Clean up a podcast", "Hum, clicks and noise out, a clear voice at podcast loudness.",
       "repair restore enhance essential sound", "icons/brush-cleaning.svg"},
      {"voiceover", "Record a voiceover", "Straight from the microphone, trimmed and ready to send.",
       "record microphone narration", "icons/mic.svg"},
      {"interview", "Cut an interview", "Mark the good parts and take out the rest.", "edit cut trim markers",
       "icons/scissors.svg"},
      {"ringtone", "Make a ringtone", "Pick the best 30 seconds of a song and fade them out.", "crop fade mp3 m4r",
       "icons/bell.svg"},
      {"noise", "Remove background noise", "Teach the app what the noise sounds like and take it away.",
       "noise reduction denoise hiss", "icons/wind.svg"},
      {"loudness", "Match loudness for streaming", "Measure, then bring it to -14 LUFS with safe peaks.",
       "lufs normalize spotify youtube", "icons/gauge.svg"},
      {"music-under-speech", "Mix music under speech", "Music that gets quieter on its own whenever someone talks.",
       "ducking multitrack mix", "icons/music.svg"},
      {"batch", "Process many files", "The same effects and loudness on a whole folder.", "batch convert many files",
       "icons/layers.svg"},
      {"tone", "Make a test tone", "Tones, noise, silence or phone dial tones.", "generate sine noise dtmf",
       "icons/audio-waveform.svg"},
  };
  // The order counts beyond the looks of the screen: a card's request carries its position here,
  // so "tone", the ninth row, asks for task 8.
  EXPECT_EQ(rows_of(host.built_in_entries()), tasks);  // slot 4
  const std::vector<EntryRow> presets{
      {"voice", "Voice recording", "Mono, 48 kHz", "mono speech", "icons/mic.svg"},
      {"music", "Music", "Stereo, 44.1 kHz", "stereo song", "icons/music.svg"},
      {"session", "Multitrack session", "Several tracks, mixed", "multitrack mix", "icons/audio-lines.svg"},
  };
  EXPECT_EQ(rows_of(host.new_document_presets()), presets);  // slot 5
  const std::vector<EntryRow> templates{
      {"template-podcast", "Podcast episode",
       "Host, guest, music lowered under speech, sound effects, at podcast loudness.", "podcast episode host guest",
       "icons/mic.svg"},
  };
  EXPECT_EQ(rows_of(host.templates()), templates);
  std::vector<std::string> sample_ids;
  for (const shell::home::Sample& sample : host.samples()) sample_ids.push_back(sample.id);  // slot 9
  EXPECT_EQ(sample_ids, (std::vector<std::string>{"two-voices", "podcast", "voiceover", "lecture", "piano", "birds"}));
}

// Titles and subtitles follow the language; ids, search words and icons stay.
TEST(OrvandelHostTest, TheEntriesSpeakTheCurrentLanguage) {
  // Language 1 is German, and the entries are built after it is set because their titles are taken
  // from the current language.
  l10n::ui_language = 1;
  const OrvandelHost host;
  const std::vector<shell::HomeEntry> tasks = host.built_in_entries();
  ASSERT_EQ(tasks.size(), 9u);
  EXPECT_EQ(tasks[8].id, "tone");
  EXPECT_EQ(tasks[8].title, "Testton erzeugen");
  // The search words stay English even on a German screen.
  EXPECT_EQ(tasks[8].keywords, "generate sine noise dtmf");
  EXPECT_EQ(host.new_document_presets()[2].subtitle, "Mehrere Spuren, gemischt");
  EXPECT_EQ(host.templates()[0].title, "Podcast-Folge");
  l10n::ui_language = 0;
}

TEST(OrvandelHostTest, TheGuidesAreTheBuiltInOnes) {
  l10n::ui_language = 0;
  const OrvandelHost host;
  const std::vector<shell::learn::Guide> guides = host.guides();  // slot 10
  ASSERT_EQ(guides.size(), 13u);
  EXPECT_EQ(guides.front().id, "open");
  EXPECT_EQ(guides.back().id, "ringtone");
}

TEST(OrvandelHostTest, TheHostAnswersItsSlots) {
  l10n::ui_language = 1;
  ui::test::Harness h;
  OrvandelHost host;
  EXPECT_TRUE(host.uses_documents());
  EXPECT_FALSE(host.has_recent_documents(h.app()));
  // "Audio" reads the same in both languages, so the second page is the one that shows the titles
  // being translated while the ids stay.
  EXPECT_EQ(host.settings_pages(), (std::vector<shell::AppSettingsPage>{{"Audio", "Audio", "icons/speaker.svg"},
                                                                       {"Editing", "Bearbeitung", "icons/scissors.svg"}}));
  l10n::ui_language = 0;
  EXPECT_EQ(host.text(9), "audio editing");
  EXPECT_EQ(host.text(0), "Your own sample rate and channels");
  // A slot number beyond the known ones gives an empty text, not a failure.
  EXPECT_EQ(host.text(1'000'000), "");
  EXPECT_FALSE(host.with_current_editor(h.app(), [](editor::Editor&, editor::EditorContext&) {}));
}

// The launched program's model downloads introduce themselves with the product's identifier.
class LaunchedModelsTest : public base::testing::FileTestFolder {};

TEST_F(LaunchedModelsTest, DownloadsNameTheProductInTheirUserAgent) {
  ui::test::Harness h;
  testing::launch_in_process(h, path("home"));
  // The launch is needed first: the environment read here is the one the started program has set
  // up, with its product identifier and version.
  EXPECT_EQ(ml::download_user_agent(ml::model_environment()), "zorvik-sound/1.2.1 models");
}

// The launched program, its start screen in the main window and its host replaced by one whose
// entries note their requests instead of carrying them out.
class StartEntriesTest : public base::testing::FileTestFolder {
 protected:
  // The window is looked up by its id and checked before the first click uses it. Skipping the
  // welcome step leaves the start screen's cards ready to be clicked.
  void SetUp() override {
    testing::launch_in_process(h, path("home"));
    window = h.app().find_window(h.app().global<shell::MainWindow>().window->id);
    ASSERT_NE(window, nullptr);
    click("welcome-skip");
  }
  void click(std::string_view id) { testing::click_element(h, *window, id); }

  ui::test::Harness h;
  // Borrowed from the app, not owned; it must not be used once the window has closed.
  ui::Window* window = nullptr;
  // Filled only by hosts that a test builds with a recording callback.
  std::vector<StartRequest> requests;
};

TEST_F(StartEntriesTest, EachCardAsksTheMainWindowsEditorForItsOwnRequestOnce) {
  h.app().set_global(shell::AppHostGlobal{std::make_shared<OrvandelHost>(
      [this](editor::Editor&, const StartRequest& request, editor::EditorContext&) { requests.push_back(request); })});
  // The launch drew the cards with the former host's entries, so the window is drawn again before
  // anything is clicked.
  window->refresh();
  h.run_until_idle();
  // The clicks that lead to one card and back, and the single request they must produce.
  struct Row {
    std::vector<std::string> clicks;
    StartRequest request;
  };
  // Each row leaves the screen as it found it. The tone card shows only after "see-all", which is
  // clicked a second time to fold the list; the template row goes to its page and returns home.
  const std::vector<Row> rows{
      {{"task-clean-podcast"}, {.kind = Kind::Task, .task = 0}},
      {{"task-voiceover"}, {.kind = Kind::Task, .task = 1}},
      {{"task-interview"}, {.kind = Kind::Task, .task = 2}},
      {{"task-ringtone"}, {.kind = Kind::Task, .task = 3}},
      {{"task-noise"}, {.kind = Kind::Task, .task = 4}},
      {{"task-loudness"}, {.kind = Kind::Task, .task = 5}},
      {{"task-music-under-speech"}, {.kind = Kind::Task, .task = 6}},
      {{"task-batch"}, {.kind = Kind::Task, .task = 7}},
      {{"see-all", "task-tone", "see-all"}, {.kind = Kind::Task, .task = 8}},
      {{"preset-voice"}, {.kind = Kind::NewFile, .sample_rate = 48'000, .stereo = false}},
      {{"preset-music"}, {.kind = Kind::NewFile, .sample_rate = 44'100, .stereo = true}},
      {{"preset-session"}, {.kind = Kind::NewSession}},
      {{"preset-custom"}, {.kind = Kind::NewFileSheet}},
      {{"nav-Templates", "preset-template-podcast", "nav-Home"}, {.kind = Kind::PodcastSession}},
  };
  for (const Row& row : rows) {
    requests.clear();
    for (const std::string& id : row.clicks) click(id);
    // Comparing the whole list catches a card that asks twice as well as one that asks for
    // nothing, and the navigation clicks must add no request of their own.
    EXPECT_EQ(requests, std::vector<StartRequest>{row.request}) << row.clicks.front();
  }
}

// The custom card's request is carried out by the editor itself: its new-file sheet opens.
TEST_F(StartEntriesTest, TheCustomCardOpensTheNewFileSheet) {
  // The launched program's own host is still in place here, so the request reaches the editor and
  // isn't just recorded.
  click("preset-custom");
  EXPECT_EQ(ui::kit::open_sheet_count(*window), 1u);
}

// The application's own requests on the real editor: a preset opens an empty "Untitled" file
// in its format, the template a new podcast session, the session preset the new-session sheet.
TEST_F(StartEntriesTest, ThePresetsAndTheTemplateOpenTheirDocumentsOnTheEditor) {
  // The capture must begin before the first request and take in debug lines, because pending()
  // looks for its answer among them.
  const base::testing::CapturedLog log{base::log::Level::Debug};
  const OrvandelHost host;
  const std::vector<shell::HomeEntry> presets = host.new_document_presets();
  // Runs an entry's action on the current editor and then everything it started, so the checks
  // after it see the finished state.
  const auto run = [&](const shell::HomeEntry& entry) {
    EXPECT_TRUE(host.with_editor(h.app(), *entry.action)) << entry.id;
    h.run_until_idle();
  };
  // Whether the editor logged that it lacks this operation. The whole line has to match, so a
  // change to the log's wording would turn the skips below into failures.
  const auto pending = [&](std::string_view operation) {
    const std::string line = fmt::format("[DEBUG sound_app::editor] {} is not part of this build yet", operation);
    return std::ranges::find(log.lines, line) != log.lines.end();
  };
  // Reads the editor anew at each call, so the list is current after every run.
  const auto tabs = [&]() -> const std::vector<document::DocumentTab>& {
    return shell::current_editor(h.app())->read(h.app()).tabs;
  };

  run(presets[2]);
  if (!pending("start_new_session")) {
    EXPECT_EQ(ui::kit::open_sheet_count(*window), 1u);
  }
  ui::kit::close_top_sheet(*window);

  run(presets[0]);
  run(presets[1]);
  if (pending("new_from_preset")) GTEST_SKIP() << "new_from_preset is not part of this build yet";
  // Two tabs also show that the session preset above opened only its sheet and no document.
  ASSERT_EQ(tabs().size(), 2u);
  for (const auto& [tab, channels, rate] : {std::tuple{&tabs()[0], 1u, 48'000u}, std::tuple{&tabs()[1], 2u, 44'100u}}) {
    EXPECT_EQ(tab->name, "Untitled");
    ASSERT_NE(tab->sound_file(), nullptr);
    EXPECT_EQ(tab->sound_file()->audio->channels.size(), channels);
    EXPECT_EQ(tab->sound_file()->audio->sample_rate, rate);
  }

  run(host.templates()[0]);
  if (pending("new_podcast_session")) GTEST_SKIP() << "new_podcast_session is not part of this build yet";
  ASSERT_EQ(tabs().size(), 3u);
  EXPECT_EQ(tabs()[2].name, "Podcast episode.zsound");
  ASSERT_TRUE(tabs()[2].is_session());
  // The four tracks match the template's subtitle: host, guest, music and sound effects.
  EXPECT_EQ(tabs()[2].session()->tracks.size(), 4u);
}

TEST_F(StartEntriesTest, ARequestDeferredPastTheWindowsEndRunsNothing) {
  const OrvandelHost host([this](editor::Editor&, const StartRequest& request, editor::EditorContext&) {
    requests.push_back(request);
  });
  // The list of entries is a temporary; the shared pointer keeps this one action alive after it is
  // gone.
  const std::shared_ptr<const shell::EditorStep> noise = host.built_in_entries()[4].action;
  // First shown to work while the window is open, so the unchanged count at the end can't come
  // from an action that never did anything.
  EXPECT_TRUE(host.with_editor(h.app(), *noise));
  EXPECT_EQ(requests.size(), 1u);
  h.app().update([&](ui::App& app) {
    // Queued and followed by the close within one update, so the window is already gone when the
    // queued call gets its turn. It must then be dropped without touching the editor.
    shell::call_main_window(app, [noise](editor::Editor& e, editor::EditorContext& cx, ui::Window&) { (*noise)(e, cx); });
    window->close();
  });
  h.run_until_idle();
  EXPECT_FALSE(host.with_editor(h.app(), *noise));
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(StartEntriesTest, ForgettingAPathTakesEveryCopyOffTheListAndSavesIt) {
  const OrvandelHost host;
  shell::current_editor(h.app())->update(h.app(), [](editor::Editor& e, editor::EditorContext&) {
    // The doubled slash is the same path to std::filesystem, which compares paths element by
    // element, so both spellings must go.
    e.recent_files.paths = {"/music/a.wav", "/music/b.wav", "/music//a.wav"};
  });
  host.forget_recent("/music/a.wav", h.app());
  const editor::Editor& e = shell::current_editor(h.app())->read(h.app());
  EXPECT_EQ(e.recent_files.paths, std::vector<std::filesystem::path>{"/music/b.wav"});
  ASSERT_TRUE(e.services.data_folder);
  const std::vector<std::filesystem::path> kept{"/music/b.wav"};
  // Read with no idle run in between: the shortened list has to be on disk when forget_recent
  // returns.
  EXPECT_EQ(read_text(*e.services.data_folder / "recent.json"), shell::prefs::recent_files_text(kept));
}

}  // namespace
}  // namespace sound_app::app
