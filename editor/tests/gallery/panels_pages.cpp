// The side panels in each of their states: every tab of the left and the right panel for a file,
// a session, the advanced mode, running jobs, missing media and the loudness verdicts, on a real
// editor, under <build>/gallery/editor-panels/.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "editor/tests/gallery/window_cut_by_design.h"
#include "widgets/mode.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;
using sound_app::editor::testing::EditorDoubles;
namespace document = sound_app::document;
namespace session = sound_app::session;
namespace dsp = sound_app::dsp;
namespace editor = sound_app::editor;

// Builds gallery cells that each open a real editor on a made-up file or session and put the side
// panels into one chosen state. The document makers run while a cell is being opened. The scene's
// set_up then writes analysis, rack, job and meter values straight into the editor and its active
// tab, so the panels have figures to draw without real measuring or playback. The sheet list at
// the end pairs makers with set_ups, and registering it hands the whole set to the gallery.
constexpr Size kWindow{960, 720};

// The state a cell shows: documents opened, then the editor and its tab set up.
struct Scene {
  // Makers, not finished tabs, so each run of a cell opens fresh documents that no earlier set_up
  // has touched. The scenes below fill these fields by position, so their order matters.
  std::vector<std::function<document::DocumentTab()>> tabs;
  // Runs once after the tabs are open and may be left empty. When it is present the scene needs at
  // least one tab, because the active tab is dereferenced to call it.
  std::function<void(Editor&, document::DocumentTab&)> set_up;
  bool advanced = false;
};

// Works in two passes with the harness run to idle between them: the first opens the tabs, the
// second changes the state. The closure shares ownership of the doubles, which keeps them alive
// beside the editor that uses them.
Cell scene_cell(std::string caption, Scene scene) {
  return {std::move(caption), kWindow, nullptr, nullptr,
          [doubles = std::make_shared<EditorDoubles>(), scene = std::move(scene)](test::WidgetHarness& h, Size size) {
            // Set in both directions, so an advanced scene does not leave its mode behind for the
            // next cell.
            h.app().update([&](App& app) { set_mode(scene.advanced ? 1 : 0, app); });
            Entity<Editor> made = doubles->open_editor(h, {.size = size});
            made.update(h.app(), [&](Editor& e, EditorContext& cx) {
              for (const auto& make : scene.tabs) e.open_tab(make(), std::nullopt, cx);
            });
            // Work started by opening a tab settles here, before set_up writes its own values over
            // the result.
            h.run_until_idle();
            // set_up assigns plain fields, which announce nothing themselves, so the notify after
            // it asks for the redraw.
            made.update(h.app(), [&](Editor& e, EditorContext& cx) {
              if (scene.set_up) scene.set_up(e, *e.active());
              cx.notify();
            });
            h.run_until_idle();
          }};
}

document::DocumentTab spoken_file() {
  // 9,045,000 frames at 44,100 a second are about 205 seconds, or 3:25.
  document::DocumentTab tab = editor::testing::file_tab(9'045'000, "Interview.wav", false, std::nullopt, 44100);
  document::Document doc = tab.document();
  // The marker list is shared and const, so it is replaced whole instead of edited. Positions are
  // in frames: 441,000 is 10 s and 1,323,000 is 30 s, where the long-named marker also carries
  // 661,500 frames, or 15 s.
  std::get<document::SoundFile>(doc.body).markers = std::make_shared<const std::vector<session::Marker>>(
      std::vector<session::Marker>{{"Intro", 0, 0, ""}, {"First question", 441'000, 0, ""},
                                   {"A very long answer about the microphones we used", 1'323'000, 661'500, ""}});
  document::DocumentTab marked =
      document::DocumentTab::new_head(std::move(doc), std::filesystem::path("/Talks/Interview.wav"), tab.save_format,
                                      "Interview.wav", {});
  // Names step 0, the first of the history, as the saved one.
  marked.history.saved_at = 0;
  return marked;
}

// Relies on the three tracks asked of session_tab, since the loop edits indexes 0 to 2. The host
// track alone gets inserts and the music track alone gets ducking, so selecting one or the other
// gives the effects page different content.
document::DocumentTab show_session() {
  document::DocumentTab tab = editor::testing::session_tab(3, "Episode 12.zsound");
  document::Document doc = tab.document();
  auto& s = std::get<session::Session>(doc.body);
  const char* names[] = {"Host", "Guest", "Music bed"};
  const session::TrackKind kinds[] = {session::TrackKind::Dialogue, session::TrackKind::Dialogue, session::TrackKind::Music};
  for (std::size_t i = 0; i < 3; ++i) {
    session::Track& track = s.tracks.edit(i);
    track.name = names[i];
    track.kind = kinds[i];
    session::Clip clip;
    // Gives the clips ids 100, 101 and 102, one for each track.
    clip.id = 100 + i;
    clip.length = 480'000;
    track.clips.push_back(clip);
  }
  s.tracks.edit(0).inserts.push_back({session::Effect::with_defaults(session::EffectKind::Gate), true, {}});
  s.tracks.edit(0).inserts.push_back({session::Effect::with_defaults(session::EffectKind::Compressor), true, {}});
  s.tracks.edit(2).ducking = session::Ducking{12};
  const session::MediaRef host = editor::testing::media_ref(40, "/Episode 12/host.wav", 480'000);
  const session::MediaRef guest = editor::testing::media_ref(41, "/Episode 12/guest-remote.wav", 480'000);
  // Ids 40 and 41 are fixed here because a scene below marks 41, the guest's recording, as
  // missing.
  s.media.push_back(host);
  s.media.push_back(guest);
  // s refers into doc, so every edit through it has to come before this move.
  document::DocumentTab made = document::DocumentTab::new_head(std::move(doc), std::nullopt, tab.save_format, tab.name, {});
  made.history.saved_at = 0;
  return made;
}

// Takes the revision and length from the tab it is given, so call it on the opened tab that will
// hold the result.
document::FileAnalysis measured(const document::DocumentTab& tab, double lufs, float peak) {
  document::FileAnalysis analysis;
  analysis.loudness.integrated_lufs = lufs;
  analysis.loudness.loudness_range_lu = 6.2;
  analysis.loudness.true_peak_dbtp = peak;
  // Keeps the plain peak 0.3 below the true peak: -1.4 gives -1.7.
  analysis.loudness.peak_db = peak - 0.3f;
  analysis.loudness.rms_db = -21.4f;
  analysis.loudness.dc_offset = {0.0004f, -0.0002f};
  // A slope from -30 down to almost -70 over 512 bins, with a 6 dB notch at every 37th. Bin 0
  // gives -36, bin 37 about -38.9 and bin 256 exactly -50.
  for (int bin = 0; bin < 512; ++bin) analysis.spectrum.push_back(-30.0f - 40.0f * bin / 512 - (bin % 37 == 0 ? 6 : 0));
  analysis.document_revision = tab.document_revision;
  analysis.end = tab.length_frames();
  return analysis;
}

// The right page comes first, then the left tab. Both are plain bytes, so swapped arguments would
// still compile.
void page(Editor& e, std::uint8_t right, std::uint8_t left) {
  e.right_panel_page = right;
  e.left_panel_tab = left;
}

std::vector<Sheet> panel_sheets() {
  using namespace sound_app::editor;
  const auto file = [] { return spoken_file(); };
  const auto mix = [] { return show_session(); };
  return {
      {"fixes-file", {scene_cell("a measured file, ready", {{file}, [](Editor& e, document::DocumentTab& t) {
                                   page(e, kFixesPage, kFilesTab);
                                   t.analysis = measured(t, -16.3, -1.4f);
                                   e.recent_files.paths = {"/Talks/Interview.wav", "/Talks/Outtakes.wav", "/Notes/Voice memo 3.m4a"};
                                 }})}},
      {"fixes-verdicts", {scene_cell("too loud, with its fix", {{file}, [](Editor& e, document::DocumentTab& t) {
                                       page(e, kFixesPage, kEffectsTab);
                                       // A true peak of 0.4 lies above full scale, while the ready
                                       // file above stays below it at -1.4.
                                       t.analysis = measured(t, -11.8, 0.4f);
                                     }}),
                          scene_cell("could not be measured", {{file}, [](Editor& e, document::DocumentTab& t) {
                                       page(e, kFixesPage, kFavouritesTab);
                                       // The failure is tied to the tab's current revision, and
                                       // the running flag is cleared so that the measurement is
                                       // not both failed and under way.
                                       t.analysis_failed_revision = t.document_revision;
                                       t.analysis_running = false;
                                     }})}},
      {"fixes-session", {scene_cell("a voice track selected", {{mix}, [](Editor& e, document::DocumentTab& t) {
                                      page(e, kFixesPage, kFilesTab);
                                      t.view.selected_track = 1;
                                      t.missing_media = {41};
                                      // Built with empty loudness and the current revision, then
                                      // given its two figures.
                                      t.session_analysis = document::SessionAnalysis{{}, t.document_revision};
                                      t.session_analysis->loudness.integrated_lufs = -19.6;
                                      t.session_analysis->loudness.true_peak_dbtp = -2.5f;
                                    }}),
                         scene_cell("no track selected", {{mix}, [](Editor& e, document::DocumentTab&) {
                                      page(e, kFixesPage, kEffectsTab);
                                    }})}},
      {"effects-file", {scene_cell("the scratch rack", {{file}, [](Editor& e, document::DocumentTab& t) {
                                     page(e, kEffectsPage, kEffectsTab);
                                     t.rack = {{dsp::RackEffectId::Hum, {}, true}, {dsp::RackEffectId::Compressor, {}, false}};
                                   }}),
                        scene_cell("an empty rack", {{file}, [](Editor& e, document::DocumentTab&) {
                                     page(e, kEffectsPage, kFavouritesTab);
                                   }})}},
      {"effects-session", {scene_cell("a music track in advanced mode",
                                      {{mix}, [](Editor& e, document::DocumentTab& t) {
                                         page(e, kEffectsPage, kEffectsTab);
                                         // Track ids start at 1 while edit() counts from 0, so 3
                                         // is the music bed edited at index 2.
                                         t.view.selected_track = 3;
                                       }, true}),
                           scene_cell("a voice track", {{mix}, [](Editor& e, document::DocumentTab& t) {
                                        page(e, kEffectsPage, kFilesTab);
                                        t.view.selected_track = 1;
                                      }})}},
      {"markers-file", {scene_cell("markers", {{file}, [](Editor& e, document::DocumentTab&) {
                                     page(e, kMarkersPage, kFilesTab);
                                   }})}},
      {"markers-jobs", {scene_cell("listening", {{file}, [](Editor& e, document::DocumentTab& t) {
                                     page(e, kMarkersPage, kFilesTab);
                                     // Filled in by hand with no job behind it. It carries this
                                     // tab's id and a progress of 42 percent.
                                     e.transcription_job = ml::speech::TranscriptionSlot{"base", 1, t.id, 0.42f};
                                   }})}},
      {"analysis-advanced", {scene_cell("measured", {{file}, [](Editor& e, document::DocumentTab& t) {
                                          page(e, kAnalysisPage, kEffectsTab);
                                          t.analysis = measured(t, -13.9, -0.6f);
                                        }, true})}},
      {"mixer-advanced", {scene_cell("three tracks", {{mix}, [](Editor& e, document::DocumentTab&) {
                                       page(e, kMixerPage, kFilesTab);
                                       // Levels are keyed by track id: one middling, one near
                                       // silence and one near full.
                                       e.play.track_levels = {{1, 0.5f}, {2, 0.05f}, {3, 0.9f}};
                                       e.play.master_level = {0.6f, 0.7f};
                                       // Held above both master levels, 0.6 and 0.7, so the peak
                                       // mark stands clear of the bars.
                                       e.play.peak_hold = 0.8f;
                                     }, true})}},
  };
}

// Between the two panels the tracks area keeps about 130 px of lane, narrower than some words of
// the lane's hint.
std::vector<std::string> panels_cut_by_design() {
  // A copy, so the extra id applies to this gallery and not to the others that use the shared
  // list.
  std::vector<std::string> ids = window_cut_by_design();
  ids.push_back("tracks-hint");
  return ids;
}

// Initialising this constant is what registers the pages. The list of cut ids is built at that
// moment, while panel_sheets is passed as a function to call later.
[[maybe_unused]] const bool registered = register_pages({.folder = "editor-panels", .rank = 20, .sheets = panel_sheets,
                                                         .cut_by_design = panels_cut_by_design()});

}  // namespace
}  // namespace ui::gallery
