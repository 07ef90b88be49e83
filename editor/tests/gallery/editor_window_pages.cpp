// The editor window at work: a real editor drawing its own root view with a file, a session, a
// take, the status chips, the learn column and a guide, at 1440 × 900 and 760 px wide, under
// <build>/gallery/editor-window/.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai_connect/session.h"
#include "editor/play/editor_play.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/gallery/window_cut_by_design.h"
#include "prefs/preferences_update.h"
#include "texts/lookup.h"
#include "widgets/mode.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;
using sound_app::editor::testing::EditorDoubles;
using sound_app::editor::testing::ScriptedGuide;
namespace document = sound_app::document;
namespace testing = sound_app::editor::testing;

constexpr Size kWide{1440, 900};
constexpr Size kNarrow{760, 900};

// What a cell keeps alive beside its window: the editor's doubles, a guide, an AI session.
struct CellState {
  EditorDoubles doubles;
  ScriptedGuide guide;
  std::optional<::shell::ai::InstalledAiSession> ai;
};

using Setup = std::function<void(CellState&, test::WidgetHarness&, Editor&, EditorContext&)>;

Cell editor_cell(std::string caption, Size size, Setup setup) {
  return {std::move(caption), size, nullptr, nullptr,
          [state = std::make_shared<CellState>(), setup = std::move(setup)](test::WidgetHarness& h, Size cell_size) {
            // Each state from the default preferences and the simple mode, whatever the cell before set.
            ::shell::prefs::update_preferences(h.app(), [](::shell::prefs::Preferences& p) { p = {}; });
            set_mode(0, h.app());
            Entity<Editor> editor = state->doubles.open_editor(h, {.size = cell_size});
            editor.update(h.app(), [&](Editor& e, EditorContext& cx) { setup(*state, h, e, cx); });
            h.run_until_idle();
          }};
}

// A stereo file of `seconds` at 44.1 kHz, with a quiet wave so that its meters have something.
document::DocumentTab stereo_file(std::string name, std::size_t seconds) {
  document::DocumentTab tab = testing::file_tab(44100 * seconds, std::move(name), false, std::nullopt, 44100);
  auto& file = std::get<document::SoundFile>(tab.history.steps[0].document.body);
  auto audio = std::make_shared<sound_app::dsp::AudioBuffer>(*file.audio);
  audio->channels.push_back(audio->channels[0]);
  file.audio = std::move(audio);
  return tab;
}

void open(Editor& e, document::DocumentTab tab, EditorContext& cx) { e.open_tab(std::move(tab), std::nullopt, cx); }

void file_with_fix(CellState&, test::WidgetHarness& h, Editor& e, EditorContext& cx) {
  ::shell::prefs::update_preferences(h.app(), [](::shell::prefs::Preferences& p) { p.spectrum = true; });
  document::DocumentTab tab = stereo_file("Interview.wav", 187);
  document::HistoryStep fix = tab.history.steps[0];
  fix.label = document::StepLabel(std::string(l10n::texts<l10n::EditorTexts>().fix_my_recording));
  tab.history.steps.push_back(std::move(fix));
  tab.history.current = 1;
  tab.view.start = 44100 * 12;
  tab.view.end = 44100 * 31;
  open(e, testing::file_tab(44100, "Intro.wav"), cx);
  open(e, std::move(tab), cx);
  e.play.play_position = 44100 * 83 + 20000;
  e.play.master_level = {0.4f, 0.9f};
  e.play.peak_hold = 0.9f;
}

void advanced_session(CellState&, test::WidgetHarness& h, Editor& e, EditorContext& cx) {
  set_mode(1, h.app());
  document::DocumentTab tab = testing::session_tab(4, "Morning Show.zsound");
  tab.view.selected_clips = {1};
  open(e, std::move(tab), cx);
}

void take_recording(CellState&, test::WidgetHarness&, Editor& e, EditorContext& cx) {
  open(e, stereo_file("Take 1.wav", 10), cx);
  e.play.take.emplace();
  e.play.take->target = sound_app::editor::play::TakeTarget::NewDocument;
  e.play.take->created = e.play_links->clock.monotonic_now() - std::chrono::seconds(65);
  for (int i = 0; i < 5000; ++i) e.play.take->envelope.push_back(0.05f + 0.4f * static_cast<float>((i * 37) % 100) / 100.0f);
  e.play.input_level = {0.3f, 0.5f};
}

void status_chips(CellState& state, test::WidgetHarness& h, Editor& e, EditorContext& cx) {
  state.ai.emplace(::shell::ai::install_ai_session(h.app(), nullptr, {"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"}));
  state.ai->session.update(h.app(), [](::shell::ai::Session& s, Context<::shell::ai::Session>&) {
    s.running = true;
    s.connections.push_back({1, std::make_shared<const std::string>("<b>Claude</b>")});
  });
  document::DocumentTab tab = testing::session_tab(2, "Chips.zsound");
  tab.job_label = "Effect rack";
  tab.missing_media = {4, 5, 6};
  open(e, std::move(tab), cx);
  e.transcription_job = ::ml::speech::TranscriptionSlot{.model = "small", .job_id = 1, .tab_id = e.tabs[0].id,
                                                                 .progress = 0.125f};
}

void learn_column(CellState&, test::WidgetHarness&, Editor& e, EditorContext& cx) {
  open(e, stereo_file("Podcast.wav", 600), cx);
  e.learn_open = true;
}

void running_guide(CellState& state, test::WidgetHarness&, Editor& e, EditorContext& cx) {
  state.guide.guide_title = "Clean up a voice";
  state.guide.guide_steps = {
      {"Open a recording", true}, {"Press Fix my recording", false}, {"Listen before and after", false}};
  e.guide = &state.guide;
  open(e, stereo_file("Voice.wav", 42), cx);
}

// At 760 px the side panels leave the tracks area less width than a track header takes, and the
// area clips the headers' right ends as it clips anything wider than itself. The lane's hint,
// which starts past the headers, has no width left to show its text in.
Cell narrow_session_cell(std::string caption, Setup setup) {
  Cell cell = editor_cell(std::move(caption), kNarrow, std::move(setup));
  cell.cut_by_design = {"mix", "tracks-hint"};
  return cell;
}

std::vector<Sheet> window_sheets() {
  auto nothing = [](CellState&, test::WidgetHarness&, Editor&, EditorContext&) {};
  return {{"editor-window",
           {editor_cell("no document", kWide, nothing),
            editor_cell("a file: spectrum, selection, fix compare", kWide, file_with_fix),
            editor_cell("an advanced session", kWide, advanced_session),
            editor_cell("a take recording", kWide, take_recording),
            editor_cell("status chips and AI Connect", kWide, status_chips),
            editor_cell("learn column", kWide, learn_column),
            editor_cell("guide", kWide, running_guide)}},
          {"editor-window-narrow",
           {editor_cell("a file at 760 px", kNarrow, file_with_fix),
            narrow_session_cell("a session at 760 px", advanced_session),
            narrow_session_cell("chips at 760 px", status_chips)}}};
}

[[maybe_unused]] const bool registered = register_pages({.folder = "editor-window", .sheets = window_sheets,
                                                         .cut_by_design = window_cut_by_design()});

}  // namespace
}  // namespace ui::gallery
