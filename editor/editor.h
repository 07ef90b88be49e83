#pragma once

// The editor of one window: its state, built by editor_initialize, and the operations through
// which views, commands and background results reach its documents. Everything runs on the main
// thread inside an update of the editor's entity.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

#include "audio/open_error.h"
#include "document/history/document_tab.h"
#include "document/journal/journal.h"
#include "dsp/analysis/short_noises.h"
#include "dsp/rack/favourites.h"
#include "dsp/rack/rack_item.h"
#include "editor/actions/clip_hit.h"
#include "editor/area/area_drag.h"
#include "editor/area/tile_cache.h"
#include "editor/area/tile_image.h"
#include "editor/documents/document_jobs.h"
#include "editor/documents/session_commands.h"
#include "editor/editor_neighbours.h"
#include "editor/editor_services.h"
#include "editor/sheets/sheet_requests.h"
#include "editor/spectrogram/spectral_tool.h"
#include "editor/spectrogram/spectrogram_cache.h"
#include "editor/spectrogram/spectrogram_picture.h"
#include "editor/window/tool_row.h"
#include "engine/play/play_state.h"
#include "prefs/recent_files.h"
#include "session/media_ref.h"
#include "speech/transcription/transcription_editor.h"
#include "ui/element.h"
#include "ui/error.h"
#include "ui/focus.h"
#include "ui/geometry.h"
#include "ui/input/pointer_events.h"
#include "ui/view_context.h"

namespace ml::speech {
struct TranscriptionServices;
}

namespace sound_app::editor {

// What a journal write came to, ordered so that the largest of several tells what a quit keeps.
enum class JournalOutcome : std::uint8_t { NothingToKeep, Kept, Failed };

struct Editor;
using EditorContext = ui::Context<Editor>;
class EditorPlay;
class AreaInput;
// A one-shot step that runs once an answer or a save allows it; dropping it cancels the step.
using Continuation = std::move_only_function<void(Editor&, EditorContext&)>;

// What the engine was prepared to play.
struct PreparedPlayback {
  std::uint32_t tab_id = 0;
  std::uint64_t document_revision = 0;
  bool override_document = false;
};

// The document area's caches of one tab, kept under its id.
struct TabViewCaches {
  // A single file's spectrogram tiles and picture.
  SpectrogramCache spectrogram;
  // A single file's summary and the sample buffer it was built from (owner identity).
  std::weak_ptr<const dsp::AudioBuffer> summary_source;
  SharedSummary wave_summary;
  // A session's summaries by media id.
  std::map<std::uint64_t, SharedSummary> media_summaries;
};

using document::selection_within;

// A file taken for a session's missing media.
struct FoundFile {
  std::uint64_t media_id = 0;
  std::filesystem::path path;
};

// The last search for short noises: the tab and the document revision it searched, and what it
// found in the order found.
struct NoiseHits {
  std::uint32_t tab_id = 0;
  std::uint64_t revision = 0;
  std::vector<dsp::AnalysisHit> hits;
};

// What a guide points at after its sample opened: what it prepares on the editor, the id of the
// control its card stands beside, and its title and body in the current language.
struct GuideHint {
  std::function<void(Editor&, EditorContext&)> prepare;
  std::string anchor;
  std::function<std::pair<std::string, std::string>()> texts;
};

// The right panel's pages and the left panel's tabs.
enum RightPanelPage : std::uint8_t { kFixesPage = 0, kEffectsPage = 1, kMarkersPage = 2, kAnalysisPage = 3, kMixerPage = 4 };
enum LeftPanelTab : std::uint8_t { kFilesTab = 0, kEffectsTab = 1, kFavouritesTab = 2 };

struct Editor {
  EditorOperations* operations = nullptr;
  EditorServices services;
  ui::WindowHandle window;
  std::vector<dsp::Favourite> favourites;  // built-in presets first
  std::unique_ptr<dsp::FavouritesFile> favourites_file;
  TileCache tile_cache;
  ui::Entity<doc::jobs::Jobs> job_registry;
  std::chrono::steady_clock::time_point created;
  ui::Entity<shell::home::view::StartScreen> start_screen;
  ui::Entity<ui::components::tour::Tour> tour;
  ui::Entity<shell::learn::LearnPanel> learn_panel;
  RunningGuide* guide = nullptr;  // the window's running lesson
  WindowViews* views = nullptr;   // none: the window shows neither start screen nor learn panel
  std::string app_name = "Orvandel";  // the window's title while no document is open
  std::vector<ui::Subscription> subscriptions;
  shell::prefs::RecentFiles recent_files;

  // The documents.
  std::vector<document::DocumentTab> tabs;
  std::optional<std::size_t> active_tab;  // none while the start screen shows
  std::uint32_t next_tab_id = 1;
  // Documents opened in a tab so far; a guide's "Show me" waits for it to grow.
  std::uint64_t opened_count = 0;
  std::map<std::uint32_t, TabViewCaches> view_caches;
  // The audio the last cut or copy took, which any tab pastes from; none until then.
  std::shared_ptr<const dsp::AudioBuffer> clipboard;
  // Playback state that the documents set.
  std::optional<PreparedPlayback> prepared_playback;
  // The document area's pointer gesture and what it grabbed.
  document::DragMode drag_mode = document::kNoDrag;
  DragPayload drag_payload;
  // The document area's canvas bounds at its last prepaint, in window coordinates; shared with
  // the canvases of both areas. Empty until the first prepaint.
  std::shared_ptr<std::optional<ui::Bounds>> area_bounds = std::make_shared<std::optional<ui::Bounds>>();
  // The pointer input of the document areas; without it the areas register no pointer listener.
  AreaInput* area_input = nullptr;
  // Where the pointer last moved over the window, in window coordinates; what a drop of files
  // goes under.
  std::optional<ui::Point> last_pointer;
  std::optional<NoiseHits> noise_hits;
  std::set<std::uint32_t> cache_retry_pending;  // tabs waiting for a busy media cache
  std::uint8_t right_panel_page = kFixesPage;
  std::uint8_t left_panel_tab = kFilesTab;
  bool focus_document_area = false;
  // The window's own state: the side panels show while `show_panels`, the learn column while
  // `learn_open`; what a drag in a spectrum draws.
  // The root's focus (key context SoundEditor) and the document area's (SoundArea), which
  // `focus_document_area` asks the next frame to focus.
  ui::FocusHandle focus_handle = ui::FocusHandle::make(false);
  ui::FocusHandle area_focus_handle = ui::FocusHandle::make(true);
  // The running transcription of a tab, for its chip.
  std::optional<ml::speech::TranscriptionSlot> transcription_job;
  // What a transcription starts with when set: it then starts without asking for a model.
  std::shared_ptr<const ml::speech::TranscriptionServices> transcription_context;
  // What the running transcription's followers reach the editor through; they hold it weakly,
  // so they end with the editor.
  std::shared_ptr<ml::speech::TranscriptionEditor> transcription_follower;
  bool show_panels = true;
  bool learn_open = false;
  SpectralTool spectral_tool = SpectralTool::Box;
  // Playback and recording: the play module's state, and what the editor hands it (none
  // until editor_initialize sets the editor up).
  play::PlayState play;
  std::shared_ptr<EditorPlay> play_links;

  // A take still running ends here, before the members that its player and writer were started
  // with go.
  ~Editor();

  // The window's root view.
  ui::AnyElement render(ui::ViewContext& cx, EditorContext& self);
  // The body of an open document.
  ui::AnyElement render_layout(ui::ViewContext& cx, EditorContext& self);
  // The side panels, 248 and 336 px wide, shown while `show_panels`.
  ui::AnyElement render_left_panel(ui::ViewContext& cx, EditorContext& self);
  ui::AnyElement render_right_panel(ui::ViewContext& cx, EditorContext& self);
  // The document area of a single file: overview, ruler, lanes and spectrogram over one canvas;
  // an empty container without an active tab or for a session.
  ui::AnyElement render_wave_area(ui::ViewContext& cx, EditorContext& self);
  // The document area of a session ("mix"), filling its parent; an empty element without an
  // active tab or for a single file.
  ui::AnyElement render_tracks_area(ui::ViewContext& cx, EditorContext& self);
  // The tracks area's header column: the head bar and a header for each track whose row shows
  // in an area `height` px high scrolled by `scroll`; nonzero `interface_mode` is the advanced
  // mode, with the automation switch and the balance slider.
  ui::AnyElement render_track_header(const session::Session& session, const std::map<std::uint64_t, document::AutomationLane>& open_lanes,
                                     std::uint8_t interface_mode, ui::ViewContext& cx, EditorContext& self, float scroll,
                                     float height);
  // The top bar's tools for the document in view and its one-line summary; nothing without one.
  ToolRow render_tool_row(ui::ViewContext& cx, EditorContext& self);
  // The bar under the document area, and the items of its `transport-tools` row.
  ui::AnyElement render_transport(ui::ViewContext& cx, EditorContext& self);
  std::vector<ui::AnyElement> render_loop_controls(ui::ViewContext& cx, EditorContext& self);
  // A copy of the session track the active tab has selected; none for a single file, without a
  // selection or when no track has that id.
  std::optional<session::Track> selected_track() const;
  // Puts on the window's root one listener for each of the editor's actions, which runs its
  // body through `operations` in an update of the editor; in the bubble phase only.
  static ui::Div add_action_listeners(ui::Div root, EditorContext& cx);
  // The one way the window's callbacks reach the editor: runs body(editor, context) in an
  // update of it, or answers "entity released", without a word, once it has gone.
  template <typename Body>
  static std::expected<void, ui::Error> listener(const ui::WeakEntity<Editor>& editor, ui::App& app, Body&& body) {
    return editor.update(app, std::forward<Body>(body));
  }
  // A control's new number for the editor: runs handler(editor, value, context) in an update of
  // it, or answers "entity released", without a word, once it has gone.
  template <typename Handler>
  static std::expected<void, ui::Error> update_with_value(const ui::WeakEntity<Editor>& editor, ui::App& app,
                                                          Handler&& handler, double value) {
    return editor.update(app, [&](Editor& e, EditorContext& cx) { handler(e, value, cx); });
  }

  // The one way the editor's observers, timers and guards reach it: a callback that runs
  // action(editor, context) in an update of it and answers what the action answers, or false,
  // which ends a subscription, once the editor or the app has gone.
  template <class Action>
  static auto run_observer(ui::App& app, const ui::WeakEntity<Editor>& editor, Action action) {
    return [app = app.weak(), editor, action = std::move(action)]() mutable -> bool {
      auto live = app.upgrade();
      if (!live) return false;
      auto ran = editor.update(**live, [&](Editor& e, EditorContext& cx) { return action(e, cx); });
      return ran && *ran;
    };
  }

  // The preferences observers, which editor_initialize registers: the menu bar rebuilt or the
  // appearance applied, then a fresh tile cache and the editor notified.
  void rebuild_menus_later(EditorContext& cx);
  void apply_appearance_later(EditorContext& cx);
  // Whether every tab's current step is saved, discarded or journalled.
  bool all_tabs_settled() const;
  // The close guard: closes when every tab is settled, else starts the review, which closes
  // the window once every tab was saved or discarded.
  bool on_close_request(EditorContext& cx);

  // The active tab while its index names one, none otherwise.
  document::DocumentTab* active();
  // The active tab while its index names one, none otherwise: what the window shows.
  const document::DocumentTab* tab_in_view() const {
    return active_tab && *active_tab < tabs.size() ? &tabs[*active_tab] : nullptr;
  }
  // The open tab with this id, if any.
  document::DocumentTab* find_tab(std::uint32_t id);
  std::optional<std::size_t> tab_index(std::uint32_t id) const;
  void notify_error(std::string text);
  void notify_info(std::string text);

  // Tabs.
  // A summary already made of a single file's samples is kept as the tab's, so that none is
  // built again.
  void open_tab(document::DocumentTab tab, std::optional<std::uint8_t> lesson, EditorContext& cx,
                SharedSummary summary = nullptr);
  void close_tab(std::size_t index, EditorContext& cx);
  // Takes the tab out with its caches and its journal entry; the active index is the caller's.
  void drop_tab(std::size_t index);
  void request_close_tab(std::size_t index, EditorContext& cx);
  void ask_save_changes(std::uint32_t tab_id, Continuation next, EditorContext& cx);
  void review_unsaved_tabs(std::vector<std::uint32_t> skip, Continuation done, EditorContext& cx);
  void activate_tab(std::size_t index, EditorContext& cx);
  void refresh_active_tab(EditorContext& cx);
  void document_changed(EditorContext& cx);
  void set_selection(document::ViewState view, EditorContext& cx);
  document::ViewState view_state() const;
  void show_start_screen(EditorContext& cx);
  void undo_redo(bool undo, EditorContext& cx);
  // The clip under local point (x, y) of the tracks area (x from its left edge, headers
  // included); none for a single file.
  std::optional<ClipHit> clip_at_point(float x, float y) const;
  // A press at local (x, y) in the open automation lane of a track whose top is `lane_top`:
  // grabs the point under it, removes it on a double click, or adds one and grabs that.
  void edit_automation_point(std::uint64_t track_id, const document::AutomationLane& lane, int click_count, float x,
                             float y, float lane_top, EditorContext& cx);
  // Opens the file that a clip of the active session plays, or shows "File missing".
  void open_clip_source(std::uint64_t clip_id, EditorContext& cx);
  // One step of the document area's drag, from a window-wide move; its end, from the release.
  void drag_in_area(const ui::MouseMoveEvent& event, EditorContext& cx);
  void end_area_drag(EditorContext& cx);

  // Opening and saving.
  void open_path(const std::filesystem::path& path, std::optional<std::uint8_t> lesson, EditorContext& cx);
  void prompt_open(EditorContext& cx);
  void prompt_insert_audio(EditorContext& cx);
  void load_files(const std::filesystem::path& path, std::optional<std::size_t> target_track, bool at_start,
                  EditorContext& cx);
  void save(std::uint32_t tab_id, bool force_new_name, Continuation next, EditorContext& cx);
  void save_as(std::uint32_t tab_id, const std::filesystem::path& path, Continuation next, EditorContext& cx);

  // Markers of the active document, a single file's or a session's; each is one undo step. Adding
  // puts a point marker at the play position while playing or in a session, else one over the
  // selection, named "Marker {n}". An index that no longer names a marker changes nothing. Moves
  // merge quick repeats, so that one drag is one step.
  void add_marker(EditorContext& cx);
  void rename_marker(std::size_t index, std::string name, EditorContext& cx);
  void delete_marker(std::size_t index, EditorContext& cx);
  void move_marker(std::size_t index, std::uint64_t start, EditorContext& cx);

  // One-gesture session commands; the label is a static localised text. The volume, pan, clip
  // and point commands merge quick repeats; true when a step was recorded or merged. The volume's
  // `after_recorded` runs after its step and before the change hook.
  bool set_track_volume(document::EditKind kind, std::string_view label, float volume_db, std::uint64_t track_id,
                        EditorContext& cx, const std::function<void()>& after_recorded = {});
  bool set_track_pan(document::EditKind kind, std::string_view label, float pan, std::uint64_t track_id,
                     EditorContext& cx, const std::function<void()>& after_recorded = {});
  // The track header's balance slider: one merged step per drag, heard at once while it plays.
  void set_track_pan_live(std::uint64_t track_id, float pan, EditorContext& cx);
  void move_clip(std::string_view label, const ClipMove& move, EditorContext& cx);
  void trim_clip_start(std::string_view label, std::uint64_t clip_id, std::uint64_t start, EditorContext& cx);
  void trim_clip_end(std::string_view label, std::uint64_t clip_id, std::uint64_t end, EditorContext& cx);
  void set_clip_fade_in(std::string_view label, std::uint64_t clip_id, std::uint64_t length, EditorContext& cx);
  void set_clip_fade_out(std::string_view label, std::uint64_t clip_id, std::uint64_t length, EditorContext& cx);
  void set_clip_gain(std::string_view label, std::uint64_t clip_id, float gain_db, EditorContext& cx);
  void set_automation_point(std::string_view label, const AutomationPointEdit& edit, EditorContext& cx);
  // `state` receives the new switch; true when a step was recorded.
  bool toggle_track_mute(std::string_view label, std::uint64_t track_id, bool& state, EditorContext& cx);
  bool toggle_track_solo(std::string_view label, std::uint64_t track_id, bool& state, EditorContext& cx);
  void place_recorded_take(std::string_view label, TakePlacement take, EditorContext& cx);
  // A track header's buttons and press: mute and solo as one step each, heard at once by the
  // mix that plays the tab; a press selects the track and a double click renames it.
  void click_track_mute(std::uint64_t track_id, EditorContext& cx);
  void click_track_solo(std::uint64_t track_id, EditorContext& cx);
  void click_track_header(std::uint64_t track_id, int click_count, EditorContext& cx);
  // The track menu's edits, one step each: a copy of the track right after it, selected; the
  // track's removal with the media no clip uses any more.
  void duplicate_track(std::uint64_t track_id, EditorContext& cx);
  void delete_track(std::uint64_t track_id, EditorContext& cx);

  // Playback and recording, through the play module; without its links nothing plays.
  void play_pause(EditorContext& cx);
  // Ends a preview or the active document's playback, which keeps its place.
  void stop_playback(EditorContext& cx);
  // Finishes a take first.
  void stop_all(EditorContext& cx);
  void finish_take(EditorContext& cx);
  // Finishes a take as the window closes or the app quits: a new document's take opens at once,
  // in place of the empty document it recorded for, so that the questions and the journal that
  // follow see it.
  void finish_take_before_closing(EditorContext& cx);
  // Finishes a take and drops the player with its device stream; the next play opens it again.
  void give_up_player(EditorContext& cx);
  // Starts a take, or finishes the running one. Without a document in view the take records
  // into a new, empty "Recording", which shows while it runs and which the take fills.
  void record(EditorContext& cx);
  // `locate`: a click in the document, which previews briefly while stopped.
  void set_play_position(std::uint64_t frame, bool locate, EditorContext& cx);
  void seek_to_seconds(double seconds, EditorContext& cx);
  void update_loop(EditorContext& cx);
  // Rebuilds what plays after an edit of the played document.
  void restart_playback(EditorContext& cx);
  void set_click_track(EditorContext& cx);
  // Plays up to 20 s of the active file through the rack items, looped.
  void play_file_range(std::vector<dsp::RackItem> items, EditorContext& cx);
  // The 40 ms tick: keeps the editor in step with the engine; on `slow` runs (every twelfth)
  // also the unsaved-work flag, the end of the edit-merge window and the journal pass.
  void tick(bool slow, EditorContext& cx);

  // Caches, scrolling and jobs.
  void autoscroll_near_edge(float x, EditorContext& cx);
  void scroll_to_overview_point(float x, EditorContext& cx);
  void load_session_media(EditorContext& cx);
  void refresh_wave_peaks(EditorContext& cx);
  void show_automation_lane(std::uint64_t track_id, std::optional<document::AutomationLane> lane,
                            EditorContext& cx);
  void start_tab_job(std::string label, std::vector<dsp::RackItem> items, EditorContext& cx);

  // A single file's spectrogram (none for a session): the tab's cache, emptied first when the
  // tab's samples or document state are not those it was filled for.
  SpectrogramCache* spectrogram_cache(const document::DocumentTab& tab);
  // Starts one background job for the missing tiles of the tab's view, `area_width` pixels
  // wide; the tiles come back through store_spectrogram_tiles.
  void request_spectrogram_tiles(const document::DocumentTab& tab, float area_width, EditorContext& cx);
  // A job's tiles, kept when the tab still shows the samples and document state they were
  // computed from; the view is redrawn in every case.
  void store_spectrogram_tiles(std::uint32_t tab_id, std::uint64_t source_identity, std::uint64_t document_generation,
                               std::vector<SpectrogramResult> results, EditorContext& cx);
  // The picture of the tab's visible spectrogram; a picture it replaces is released.
  TileImage spectrogram_view_picture(const document::DocumentTab& tab, const SpectrogramView& view);

  // Whole-document jobs. Mixes the active session into a new unsaved single file.
  void mix_to_file(EditorContext& cx);
  // What an export tells whoever asked for it: how many files were written, or why it failed.
  using ExportAnswer = std::function<void(std::expected<std::size_t, std::string> written)>;
  // Exports the tab's document to the chosen path; `answered`, when given, is told the outcome.
  void on_export_path_chosen(std::uint32_t tab_id, ExportRequest request, const std::filesystem::path& path,
                             ExportAnswer answered, EditorContext& cx);
  // Asks where to write the active document in the request's format, then exports it there as
  // `on_export_path_chosen` does; cancelling the panel exports nothing and drops `answered` unrun.
  void start_export(ExportRequest request, ExportAnswer answered, EditorContext& cx);
  // While another job runs on the tab (one at a time): shows its "Working on {step}…", tells
  // `answered` the same, and answers true.
  bool refuse_export_while_busy(const document::DocumentTab& tab, const ExportAnswer& answered);
  // Measures the active session's mix once per revision, while its media are loaded.
  void refresh_session_analysis(EditorContext& cx);
  // Analyses the selection of the active file (all of it when `whole_file` or when the
  // selection is empty), or measures the active session's mix.
  void analyze(bool whole_file, EditorContext& cx);
  // Opens the demo session, making it first when it is missing or damaged.
  void open_demo(EditorContext& cx);

  // The autosave journal. Writes the tab's journal at once; a write of the tab that is running
  // in the background is waited for.
  JournalOutcome write_journal(std::size_t index, EditorContext& cx);
  // The slow tick's pass: outside a drag, starts the background write of every tab that has
  // had unjournalled work for a while and is quiet now.
  void journal_pass(EditorContext& cx);
  // A tab's journal folder as the head of a new tab named after the entry.
  [[nodiscard]] std::expected<document::DocumentTab, audio::OpenError> read_journal(
      const std::filesystem::path& folder, std::string_view name, EditorContext& cx);
  // Asks whether to open what gone instances kept (journal folders only, in the given order,
  // newest first) and opens or throws it away; "Decide later" leaves everything. `settled`
  // runs once the answer was handled, whatever it was.
  void offer_recovery(std::vector<document::JournalEntry> entries, std::string_view app_name,
                      std::function<void()> settled, EditorContext& cx);
  // The window's controls.
  void toggle_learn_panel(EditorContext& cx);
  // A guide's hint once its sample is open: the panels shown, the guide's own preparation, then
  // the tour card at the hint's anchor.
  void show_guide_step(GuideHint hint, EditorContext& cx);
  void set_spectral_tool(SpectralTool tool, EditorContext& cx);
  // Flips one channel of the active selection's mask (0 standing for all channels); the only
  // channel on gives way to all the others instead, and all channels on is stored as 0.
  void toggle_selection_channel(std::uint8_t channel, EditorContext& cx);
  // Before (0) while the fix is current undoes it, After (1) while it is next redoes it.
  void switch_fix_compare(std::size_t picked, EditorContext& cx);

  // The sheet dialogs over the editor's window (editor_sheets.cpp). The new-file and new-session
  // sheets open whatever is open; generate and convert only over a single file; the clip time
  // sheet for the first selected clip ("Click a clip first." without one). A rename opens only
  // for a track of the active session; the favourite's name is proposed as "My favourite {n}".
  // The side panels' operations. A single file's rack changes without an undo step; the track
  // operations edit the selected track (or the track with the given id) as one undo step.
  void move_rack_item_up(std::size_t index, EditorContext& cx);
  void remove_rack_item(std::size_t index, EditorContext& cx);
  void set_rack_item_on(std::size_t index, bool on, EditorContext& cx);
  // Stops whatever plays, else previews the file through its rack.
  void toggle_rack_preview(EditorContext& cx);
  void apply_rack(EditorContext& cx);
  void move_track_effect_up(std::uint64_t track_id, std::size_t index, EditorContext& cx);
  void remove_track_effect(std::uint64_t track_id, std::size_t index, EditorContext& cx);
  void set_track_effect_enabled(std::uint64_t track_id, std::size_t index, bool enabled, EditorContext& cx);
  // Ducking on above 0.4 dB, off at or below; the amount is kept either way. Quick repeats merge.
  void set_track_ducking(float amount_db, EditorContext& cx);
  // A click count above 1 renames the marker; otherwise selects [start, end) when it is a range
  // of a single file, moves the play position to start and scrolls the view to show it.
  void click_marker(std::size_t index, std::uint64_t start, std::uint64_t end, std::size_t click_count,
                    EditorContext& cx);
  // A press on the flag of the marker at `index` (of a session's list in the tracks area, of
  // either kind's in the wave area) arms its drag, holding the pointer's distance to its start,
  // and moves the play position there. Needs the area laid out; a stale index does nothing.
  void begin_marker_drag_tracks(std::size_t index, const ui::MouseDownEvent& event, EditorContext& cx);
  void begin_marker_drag_wave(std::size_t index, const ui::MouseDownEvent& event, EditorContext& cx);
  void cancel_speech_job(EditorContext& cx);
  void set_track_volume_live(std::uint64_t track_id, float volume_db, EditorContext& cx);
  void set_master_volume(float volume_db, EditorContext& cx);
  void set_selected_track_kind(session::TrackKind kind, EditorContext& cx);
  void set_selected_track_crossfade(session::FadeShape shape, EditorContext& cx);
  // Fixes 0 to 4 put their effect on the track or take it off; fix 5 switches its ducking.
  void toggle_quick_fix(std::uint64_t track_id, std::uint8_t fix, bool on, EditorContext& cx);

  // The sheets the editor opens over the active document or a track.
  void open_new_file_sheet(EditorContext& cx);
  void open_new_session_sheet(EditorContext& cx);
  void open_generate_sheet(EditorContext& cx);
  void open_convert_sheet(EditorContext& cx);
  void open_clip_time(EditorContext& cx);
  void open_name_sheet(sheets::NameKind kind, std::uint64_t target, std::string proposal, EditorContext& cx);
  void rename_track(std::uint64_t track_id, EditorContext& cx);
  void propose_favourite_name(EditorContext& cx);
  // The marker list of the active document, a single file's or a session's; empty without one.
  std::vector<session::Marker> active_markers() const;
  // The way the sheets reach the editor: made on first use, owned here and held weakly by them.
  std::weak_ptr<sheets::SheetStarter> sheets_link(EditorContext& cx);
  std::shared_ptr<sheets::SheetStarter> sheet_starter;

  // The export sheet over the active document, the info sheet over its tags and picture, and the
  // batch sheet (editor_sheets.cpp).
  void open_export_sheet(EditorContext& cx);
  void open_info_sheet(EditorContext& cx);
  void open_batch_sheet(EditorContext& cx);
  // Records the info sheet's texts and picture as one step when any of them differs.
  void apply_file_info(document::TagSet info, EditorContext& cx);
  // The effect sheet (effect_sheet_ops.cpp): over a single file, from the kind's defaults or the
  // values of the rack item at `rack_index` when it holds that kind; over an insert of a
  // session track. Its buttons and the insert's live changes come back here; an insert changes
  // only while it still holds the sheet's kind.
  void open_effect_sheet(dsp::RackEffectId kind, std::optional<std::size_t> rack_index, EditorContext& cx);
  void open_effect_sheet_for_entry(std::uint64_t track_id, std::size_t insert_index, EditorContext& cx);
  void toggle_effect_preview(dsp::RackItem item, bool stop, EditorContext& cx);
  void put_rack_item(dsp::RackItem item, std::optional<sheets::RackOrigin> origin, EditorContext& cx);
  void update_track_insert(sheets::InsertChange change, EditorContext& cx);
  void apply_effect_item(dsp::RackItem item, EditorContext& cx);
  void remove_track_insert(std::uint64_t track_id, std::size_t index, dsp::RackEffectId kind, EditorContext& cx);

  // What the sheets' OK buttons hand on. An export's choices, the sheet's or an assistant's,
  // become the request that `start_export` above runs; `answered` as there.
  void start_export(sheets::ExportRequest request, ExportAnswer answered, EditorContext& cx);
  void start_batch(sheets::BatchRequest request, EditorContext& cx);
  // A batch's notices: its start, then the files it wrote and those it could not read.
  void on_batch_started(EditorContext& cx);
  void on_batch_finished(std::size_t processed, std::size_t failed, EditorContext& cx);
  void create_new_file(std::uint32_t sample_rate, bool stereo, EditorContext& cx);
  void create_new_session(std::uint64_t tracks, std::uint32_t sample_rate, bool podcast, EditorContext& cx);
  void convert_document(std::uint64_t channels, std::uint32_t sample_rate, EditorContext& cx);
  void apply_name(sheets::NameKind kind, std::uint64_t target, std::string name, EditorContext& cx);
  void insert_generated(sheets::GenerateRequest request, EditorContext& cx);
  void apply_clip_time(std::uint64_t clip_id, double stretch, double pitch, EditorContext& cx);
  // What the start screen's tasks, presets and template ask of the editor window. `kind` is a
  // task kind, 0 to 8.
  void start_task(std::uint8_t kind, EditorContext& cx);
  // The open panel's answer for a task that works on a recording: the first path opens, with
  // the task's kind kept by its tab.
  void on_task_file_chosen(std::vector<std::filesystem::path> paths, std::uint8_t kind, EditorContext& cx);
  // A progress report of transcription `job_id`: kept and drawn while that job is the running
  // one and the report holds a value; false ends the reports.
  bool on_transcription_progress(std::uint64_t job_id, std::optional<float> progress, EditorContext& cx);
  void new_from_preset(std::uint32_t sample_rate, bool stereo, EditorContext& cx);
  // An empty mono file named "Recording" at the preferred sample rate, the document a take is
  // recorded into.
  void open_new_recording(std::optional<std::uint8_t> lesson, EditorContext& cx);
  void start_new_file(EditorContext& cx);
  void start_new_session(EditorContext& cx);
  void new_podcast_session(EditorContext& cx);
  void find_missing_files(EditorContext& cx);
  // Re-points the active session's media at the files handed, each only when it holds the
  // recorded audio, as one step; every id handed leaves the missing list and loading runs.
  void apply_found_files(std::vector<FoundFile> found, EditorContext& cx);
  // The answer of the search for the tab's missing media: the files found, or none, when the
  // user is asked for the first missing one.
  void on_found_files(std::uint32_t tab_id, std::vector<FoundFile> found, EditorContext& cx);
  void on_files_dropped(std::vector<std::filesystem::path> paths, EditorContext& cx);
  void cut(EditorContext& cx);
  void copy(EditorContext& cx);
  void paste(bool mix, EditorContext& cx);
  void delete_selection(EditorContext& cx);
  void crop(EditorContext& cx);
  void silence(EditorContext& cx);
  void insert_silence(EditorContext& cx);
  void select_all(EditorContext& cx);
  void deselect(EditorContext& cx);
  void transcribe(EditorContext& cx);
  // The transcription of the active file, now; or, once a model the user was asked about has
  // arrived (`ready`), unless it failed.
  void start_transcription(EditorContext& cx);
  void start_transcription_when_ready(bool ready, EditorContext& cx);
  // A transcription's one answer for the tab it heard at that change stamp: a step with its
  // markers, or a notice of why there is none.
  void on_transcription_result(ml::speech::TranscriptionMessage message, std::uint32_t tab_id,
                               ml::speech::ChangeStamp change_stamp, EditorContext& cx);
  void import_markers(EditorContext& cx);
  void export_markers(EditorContext& cx);
  // What became of a marker list written to `path`: nothing, or why it failed.
  void on_text_saved(const std::filesystem::path& path, std::expected<void, std::string> saved, EditorContext& cx);
  // Reads the marker list at `path` into the active document.
  void import_marker_list(const std::filesystem::path& path, EditorContext& cx);
  void capture_noise(EditorContext& cx);
  void fix_recording(EditorContext& cx);
  void open_effect(dsp::RackEffectId effect, EditorContext& cx);
  void add_track(EditorContext& cx);
  void split(EditorContext& cx);
  void find_noise(EditorContext& cx);
  // A search's result: kept, and the next hit selected while its tab shows what was searched.
  void on_noise_hits(NoiseHits found, EditorContext& cx);
  // Selects the first hit from the selection on (wrapping) and reveals it, or says there is none.
  void jump_to_next_hit(const std::vector<dsp::AnalysisHit>& hits, EditorContext& cx);
  void apply_spectral_edit(SpectralEdit edit, EditorContext& cx);
  void stop(EditorContext& cx);
  void go_start(EditorContext& cx);
  void go_end(EditorContext& cx);
  void toggle_loop(EditorContext& cx);
  void toggle_metronome(EditorContext& cx);
  void zoom_by(double factor, EditorContext& cx);
  void zoom_selection(EditorContext& cx);
  void zoom_all(EditorContext& cx);
  void toggle_spectrum(EditorContext& cx);
  void toggle_snap(EditorContext& cx);
  void toggle_ripple(EditorContext& cx);
  void show_wave_view(EditorContext& cx);
  void show_mix_view(EditorContext& cx);
  void apply_favourite(std::size_t index, EditorContext& cx);
  void remove_favourite(std::size_t index, EditorContext& cx);
  void edit_rack_item(std::size_t index, EditorContext& cx);
  void edit_track_effect(std::uint64_t track_id, std::size_t index, EditorContext& cx);
  void save_rack_as_favourite(EditorContext& cx);
  void set_room_send(std::uint64_t track_id, float level_db, EditorContext& cx);
  void fix_file_loudness(EditorContext& cx);
  void fix_session_loudness(EditorContext& cx);
  void open_marker_name_sheet(std::size_t index, EditorContext& cx);

  // Holds the view start at most half a view before the document's end.
  static void clamp_view_start(document::DocumentTab& tab);

  void show_fixes_page() { right_panel_page = kFixesPage; }
  void show_effects_tab() { left_panel_tab = kEffectsTab; }
  void show_markers_page() { right_panel_page = kMarkersPage; }

 private:
  void rebuild_or_drop_playback(EditorContext& cx);
  void on_insert_file_loaded(const std::filesystem::path& path,
                             std::expected<std::pair<audio::LoadedAudio, session::MediaRef>, audio::OpenError> result,
                             std::optional<std::size_t> target_track, std::uint32_t tab_id, std::uint64_t position,
                             EditorContext& cx);
  // Puts an inserted file's audio into the tab's media cache, trying again while it is busy.
  void insert_decoded(std::uint32_t tab_id, std::uint64_t media_id, audio::SharedAudio audio, EditorContext& cx);
  // Tries the check again after one short timer per tab.
  void retry_when_cache_frees(std::uint32_t tab_id, EditorContext& cx);
  // Commits `change` of a copy of the active session under `label`, or shows the refusal; true
  // when a step was recorded.
  bool commit_session_edit(std::string_view label, const std::function<void(session::Session&)>& change,
                           EditorContext& cx);
  // `after_recorded` runs once a step was recorded or merged, before the change hook.
  bool merge_session_edit(document::EditKind kind, std::string_view label,
                          const std::function<void(session::Session&)>& change, EditorContext& cx,
                          const std::function<void()>& after_recorded = {});
  // The plain commit of an edit command: a single file's selection held within the new document,
  // a refusal logged and shown, and the change hook run in every case. True when a step was
  // recorded.
  bool record_edit(std::string_view label, document::Document next, document::ViewState view,
                   EditorContext& cx);
  void refuse_edit(const std::string& reason);
  bool toggle_track_switch(std::string_view label, std::uint64_t track_id, bool session::Strip::*flag, bool& state,
                           EditorContext& cx);
  struct JournalSnapshot;
  struct BackgroundJournalWrite;
  void on_journal_written(const JournalSnapshot& snapshot, BackgroundJournalWrite written, EditorContext& cx);
  void recover_entries(const std::vector<document::JournalEntry>& entries, EditorContext& cx);
  void on_save_changes_answer(std::uint32_t tab_id, std::optional<std::size_t> answer, Continuation next,
                              EditorContext& cx);
};

// Every quit's last step: keeps each tab's unsaved work in the journal. A failure is logged
// and keeps the instance folder, kept work keeps it, and with nothing to keep (or no editor)
// the folder goes. Returns the largest outcome.
JournalOutcome keep_work_for_recovery(ui::App& app, const ui::WeakEntity<Editor>* editor);

}  // namespace sound_app::editor
