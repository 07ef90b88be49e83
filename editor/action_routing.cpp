// Which body of the editor each of its actions reaches, with which argument and when.

#include <utility>

#include "actions/action_types.h"
#include "editor/editor.h"
#include "prefs/preferences.h"
#include "widgets/mode.h"

namespace sound_app::editor {
namespace {

using Operation = void (EditorOperations::*)(Editor&, EditorContext&);

// Attaches the listeners to the root, each holding the editor weakly.
class Routes {
 public:
  // The editor is held weakly, so the listeners stored on the div do not keep it alive.
  Routes(ui::Div root, ui::WeakEntity<Editor> editor) : root_(std::move(root)), editor_(std::move(editor)) {}

  // body(editor, operations, action, context), in an update of the editor.
  template <typename A, typename Body>
  Routes& on(Body body) {
    // on_action consumes the div and returns it with the listener added, so root_ is moved out and
    // assigned back on each call. The stored handler owns copies of the weak editor and the body
    // because it outlives this builder; the inner lambda borrows the action by reference and so
    // has to run before listener returns.
    root_ = std::move(root_).on_action<A>([editor = editor_, body](const A& action, ui::EventContext& event) {
      (void)Editor::listener(editor, event.app(),
                             [&](Editor& e, EditorContext& cx) { body(e, *e.operations, action, cx); });
    });
    return *this;
  }
  template <typename A>
  Routes& run(Operation operation) {
    // Adapts a plain member pointer to the body shape that `on` expects. The action value is
    // ignored, so an action that carries data needs `on`.
    return on<A>([operation](Editor& e, EditorOperations& ops, const A&, EditorContext& cx) { (ops.*operation)(e, cx); });
  }
  ui::Div done() { return std::move(root_); }

 private:
  ui::Div root_;
  ui::WeakEntity<Editor> editor_;
};

// With no mode chosen yet the toggle goes to the advanced mode.
void toggle_mode(ui::App& app) {
  // has_global is tested first, and the short circuit keeps is_advanced_mode from being asked
  // while no mode is stored.
  const bool advanced = app.has_global<ui::UiMode>() && ui::is_advanced_mode(app);
  ::shell::prefs::Preferences::set_mode(advanced ? ::shell::prefs::Mode::Simple : ::shell::prefs::Mode::Advanced, app);
}

// One press does one thing, in this order: stop playback, else finish a guide that has a current
// id, else drop the selection. With playback running, neither the guide nor the selection is
// touched by that press.
void cancel(Editor& e, EditorOperations& ops, EditorContext& cx) {
  if (e.play.playing()) {
    ops.stop_playback(e, cx);
  } else if (e.guide && e.guide->current_id()) {
    e.guide->finish(cx.app());
  } else {
    ops.deselect(e, cx);
  }
}

}  // namespace

// Bodies are looked up through e.operations when an action fires, not when it is attached. Paired
// actions share one body and differ by an argument: undo_redo gets true for undo, paste true for
// mixing, seek_by_seconds -5 or 5, and zoom_by 2 or 0.5, two factors that cancel out.
ui::Div Editor::add_action_listeners(ui::Div root, EditorContext& cx) {
  using O = EditorOperations;
  // Wraps a body so that it is skipped without an active document. Save, SaveAs and CloseDocument
  // go through it; the other bodies are called regardless and have to check for themselves what
  // they need.
  auto with_document = [](auto operation) {
    return [operation](Editor& e, O& ops, const auto&, EditorContext& cx) {
      if (e.active()) operation(e, ops, cx);
    };
  };
  // The temporary Routes lives only until the end of this full expression, so the chain has to
  // close with done(), which moves the div out, in the same statement.
  return Routes(std::move(root), cx.weak_entity())
      .run<sound::NewFile>(&O::open_new_file_sheet)
      .run<sound::NewSession>(&O::open_new_session_sheet)
      .run<sound::ShowStart>(&O::show_start_screen)
      .run<sound::OpenDemo>(&O::open_demo)
      .run<sound::Open>(&O::prompt_open)
      .on<sound::Save>(with_document([](Editor& e, O& ops, EditorContext& cx) { ops.save(e, false, cx); }))
      .on<sound::SaveAs>(with_document([](Editor& e, O& ops, EditorContext& cx) { ops.save(e, true, cx); }))
      .run<sound::Export>(&O::open_export_sheet)
      .run<sound::FileInfo>(&O::open_info_sheet)
      .run<sound::Batch>(&O::open_batch_sheet)
      .run<sound::Generate>(&O::open_generate_sheet)
      .run<sound::Convert>(&O::open_convert_sheet)
      .run<sound::Record>(&O::record)
      .run<sound::MixToFile>(&O::mix_to_file)
      .on<sound::Undo>([](Editor& e, O& ops, const auto&, EditorContext& cx) { ops.undo_redo(e, true, cx); })
      .on<sound::Redo>([](Editor& e, O& ops, const auto&, EditorContext& cx) { ops.undo_redo(e, false, cx); })
      .run<sound::Cut>(&O::cut)
      .run<sound::Copy>(&O::copy)
      .on<sound::Paste>([](Editor& e, O& ops, const auto&, EditorContext& cx) { ops.paste(e, false, cx); })
      .on<sound::MixPaste>([](Editor& e, O& ops, const auto&, EditorContext& cx) { ops.paste(e, true, cx); })
      .run<sound::Delete>(&O::delete_selection)
      .run<sound::Crop>(&O::crop)
      .run<sound::Silence>(&O::silence)
      .run<sound::InsertSilence>(&O::insert_silence)
      .run<sound::SelectAll>(&O::select_all)
      .run<sound::Deselect>(&O::deselect)
      .run<sound::AddMarker>(&O::add_marker)
      .run<sound::Transcribe>(&O::transcribe)
      .run<sound::ImportMarkers>(&O::import_markers)
      .run<sound::ExportMarkers>(&O::export_markers)
      .run<sound::CaptureNoise>(&O::capture_noise)
      .run<sound::FixRecording>(&O::fix_recording)
      .on<sound::Analyze>([](Editor& e, O& ops, const auto&, EditorContext& cx) {
        const document::DocumentTab* tab = e.active();
        // The page is chosen before the analysis is asked for: the fixes page for a session, the
        // analysis page for a single file and also when nothing is open.
        e.right_panel_page = tab && tab->is_session() ? kFixesPage : kAnalysisPage;
        ops.analyze(e, false, cx);
      })
      .run<sound::PlayPause>(&O::play_pause)
      .run<sound::Stop>(&O::stop)
      .run<sound::GoStart>(&O::go_start)
      .run<sound::GoEnd>(&O::go_end)
      .on<sound::Back>([](Editor& e, O& ops, const auto&, EditorContext& cx) { ops.seek_by_seconds(e, -5.0, cx); })
      .on<sound::Forward>([](Editor& e, O& ops, const auto&, EditorContext& cx) { ops.seek_by_seconds(e, 5.0, cx); })
      .run<sound::ToggleLoop>(&O::toggle_loop)
      .on<sound::TogglePunch>([](Editor& e, O&, const auto&, EditorContext& cx) {
        // While a take is held the punch setting stays as it is, and no notification is sent.
        if (e.play.take) return;
        e.play.punch = !e.play.punch;
        cx.notify();
      })
      .run<sound::ToggleMetronome>(&O::toggle_metronome)
      .on<sound::ZoomIn>([](Editor& e, O& ops, const auto&, EditorContext& cx) { ops.zoom_by(e, 2.0, cx); })
      .on<sound::ZoomOut>([](Editor& e, O& ops, const auto&, EditorContext& cx) { ops.zoom_by(e, 0.5, cx); })
      .run<sound::ZoomSelection>(&O::zoom_selection)
      .run<sound::ZoomAll>(&O::zoom_all)
      .run<sound::ToggleSpectrum>(&O::toggle_spectrum)
      .run<sound::WaveView>(&O::show_wave_view)
      .run<sound::MixView>(&O::show_mix_view)
      .run<sound::AddTrack>(&O::add_track)
      .run<sound::InsertAudio>(&O::prompt_insert_audio)
      .run<sound::Split>(&O::split)
      .run<sound::ToggleSnap>(&O::toggle_snap)
      .run<sound::ToggleRipple>(&O::toggle_ripple)
      .on<sound::ToggleMode>([](Editor&, O&, const auto&, EditorContext& cx) { toggle_mode(cx.app()); })
      .on<sound::TogglePanels>([](Editor& e, O&, const auto&, EditorContext& cx) {
        e.show_panels = !e.show_panels;
        cx.notify();
      })
      .on<sound::Cancel>([](Editor& e, O& ops, const auto&, EditorContext& cx) { cancel(e, ops, cx); })
      .on<sound::OpenEffect>([](Editor& e, O& ops, const sound::OpenEffect& action, EditorContext& cx) {
        // The one route here whose body reads its action: the payload is handed on to open_effect.
        ops.open_effect(e, action.payload(), cx);
      })
      .on<::shell::CloseDocument>(with_document([](Editor& e, O& ops, EditorContext& cx) {
        // Dereferencing active_tab relies on the active() check in with_document.
        ops.request_close_tab(e, *e.active_tab, cx);
      }))
      .done();
}

}  // namespace sound_app::editor
