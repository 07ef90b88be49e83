// The editor's tab list: opening, activating and closing tabs, the unsaved-changes questions,
// and what follows a change of the active document or its selection.

#include <algorithm>
#include <utility>

#include "base/fill_placeholders.h"
#include "editor/documents/tab_journals.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "texts/lookup.h"

namespace sound_app::editor {

using document::DocumentTab;

// Null on the start screen and whenever active_tab points past the list. The pointer goes into
// `tabs`, so it must not be kept across a call that adds or removes a tab.
document::DocumentTab* Editor::active() { return active_tab && *active_tab < tabs.size() ? &tabs[*active_tab] : nullptr; }

document::DocumentTab* Editor::find_tab(std::uint32_t id) {
  const auto index = tab_index(id);
  return index ? &tabs[*index] : nullptr;
}

// Indexes shift when a tab closes and ids do not, so callbacks that run later hold an id and look
// the index up here again. The result is empty once the tab is gone.
std::optional<std::size_t> Editor::tab_index(std::uint32_t id) const {
  const auto it = std::ranges::find(tabs, id, &DocumentTab::id);
  if (it == tabs.end()) return std::nullopt;
  return static_cast<std::size_t>(it - tabs.begin());
}

void Editor::notify_error(std::string text) {
  if (services.notices) services.notices->show_toast({std::move(text), true});
}

void Editor::notify_info(std::string text) {
  if (services.notices) services.notices->show_toast({std::move(text), false});
}

// Playback stops before the list changes, and the tab gets a fresh id here whatever id it came
// with. The summary is cached only for a sound file, next to the audio it was made from; one
// passed with a session is ignored.
void Editor::open_tab(DocumentTab tab, std::optional<std::uint8_t> lesson, EditorContext& cx, SharedSummary summary) {
  if (services.playback) services.playback->stop_all(cx);
  tab.id = next_tab_id++;
  tab.lesson = lesson;
  if (const document::SoundFile* file = tab.sound_file(); file && summary) {
    TabViewCaches& caches = view_caches[tab.id];
    caches.summary_source = file->audio;
    caches.wave_summary = std::move(summary);
  }
  tabs.push_back(std::move(tab));
  ++opened_count;
  active_tab = tabs.size() - 1;
  refresh_active_tab(cx);
  // A tab that arrives with unsaved history is journalled at once instead of waiting for the next
  // timed pass.
  if (!tabs.back().history.clean()) (void)write_journal(tabs.size() - 1, cx);
}

// Closes without asking; request_close_tab is the way in that protects unsaved changes.
void Editor::close_tab(std::size_t index, EditorContext& cx) {
  if (index >= tabs.size()) return;
  if (services.playback) services.playback->stop_all(cx);
  drop_tab(index);
  if (!tabs.empty() && active_tab) {
    const std::size_t a = *active_tab;
    // Keeps the same tab active where it can. With four tabs and tab 3 active, closing 1 gives 2;
    // closing 3 itself gives min(3, 2) = 2, its left neighbour. Closing an active tab 1 leaves 1,
    // which is now the tab that followed it.
    active_tab = a > index ? a - 1 : a == index ? std::min(index, tabs.size() - 1) : a;
    refresh_active_tab(cx);
  } else {
    active_tab.reset();
    show_start_screen(cx);
  }
  cx.notify();
}

// The id is read before the erase, because the caches and the journal entry are keyed by it and
// the tab is gone afterwards. The caller must pass a valid index and then repair active_tab, which
// is not touched here.
void Editor::drop_tab(std::size_t index) {
  const std::uint32_t id = tabs.at(index).id;
  tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(index));
  view_caches.erase(id);
  if (services.journal) services.journal->remove_entry(id);
}

void Editor::request_close_tab(std::size_t index, EditorContext& cx) {
  if (index >= tabs.size()) return;
  if (tabs[index].clean()) return close_tab(index, cx);
  // The continuation holds the id, since the tab may have moved or closed while the question was
  // open. It checks clean() again, so a tab that still has unsaved changes after the answer stays
  // open.
  ask_save_changes(tabs[index].id, [id = tabs[index].id](Editor& e, EditorContext& c) {
    const auto at = e.tab_index(id);
    if (at && e.tabs[*at].clean()) e.close_tab(*at, c);
  }, cx);
}

void Editor::ask_save_changes(std::uint32_t tab_id, Continuation next, EditorContext& cx) {
  const DocumentTab* tab = find_tab(tab_id);
  if (!tab) return;
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  ui::Prompt prompt;
  prompt.level = ui::PromptLevel::Warning;
  prompt.message = ui::fill_placeholders(texts.save_changes_question, {{"name", tab->name}});
  // The order is part of the contract: on_save_changes_answer reads the answer as an index into
  // this list, 0 for save and 1 for don't save.
  prompt.buttons = {{std::string(texts.save), ui::PromptButton::Role::Confirm},
                    {std::string(texts.dont_save), ui::PromptButton::Role::Plain},
                    {std::string(l10n::texts<l10n::UiTexts>().cancel), ui::PromptButton::Role::Cancel}};
  ask<Handover::InWindow>(
      cx, window, std::move(prompt),
      [tab_id, next = std::move(next)](Editor& e, EditorContext& c, std::optional<std::size_t> answer) mutable {
        e.on_save_changes_answer(tab_id, answer, std::move(next), c);
      });
}

// An empty answer equals neither 0 nor 1, so dismissing the question acts like cancel: `next` is
// dropped and whatever was waiting on it does not happen. For 0, `next` is handed to save; for 1
// it runs here, even if the tab has gone meanwhile.
void Editor::on_save_changes_answer(std::uint32_t tab_id, std::optional<std::size_t> answer, Continuation next,
                                    EditorContext& cx) {
  if (answer == 0) return save(tab_id, false, std::move(next), cx);
  if (answer != 1) return;
  if (DocumentTab* tab = find_tab(tab_id)) {
    // Records which revision was given up, then lets go of its journal, so that the discarded work
    // is not offered for recovery.
    tab->discarded_revision = tab->document_revision;
    tab->journal_state.reset();
    if (services.journal) services.journal->remove_entry(tab_id);
  }
  if (next) next(*this, cx);
}

// Asks about one tab at a time by calling itself from each answer. With tabs 7 and 9 unsaved, it
// asks about 7, comes back with 7 in `skip`, asks about 9, then finds none left and runs `done`. A
// cancelled question ends the chain without `done`. The skip list also keeps a tab that is still
// unsaved after its answer from being asked about forever.
void Editor::review_unsaved_tabs(std::vector<std::uint32_t> skip, Continuation done, EditorContext& cx) {
  const auto asked = std::ranges::find_if(
      tabs, [&](const DocumentTab& tab) { return !tab.clean() && std::ranges::find(skip, tab.id) == skip.end(); });
  if (asked == tabs.end()) {
    if (done) done(*this, cx);
    return;
  }
  const std::uint32_t id = asked->id;
  activate_tab(static_cast<std::size_t>(asked - tabs.begin()), cx);
  ask_save_changes(id, [id, skip = std::move(skip), done = std::move(done)](Editor& e, EditorContext& c) mutable {
    skip.push_back(id);
    e.review_unsaved_tabs(std::move(skip), std::move(done), c);
  }, cx);
}

void Editor::activate_tab(std::size_t index, EditorContext& cx) {
  // An empty active_tab equals no index, so choosing a tab from the start screen gets past this
  // check.
  if (index == active_tab || index >= tabs.size()) return;
  if (services.playback) {
    // The take is finished while the old tab is still the active one; active_tab changes only
    // below.
    services.playback->finish_take(cx);
    if (Player* player = services.playback->player(); player && player->stop()) player->pump();
  }
  play.previewing = false;
  play.playing_document = false;
  prepared_playback.reset();
  active_tab = index;
  refresh_active_tab(cx);
}

void Editor::refresh_active_tab(EditorContext& cx) {
  drag_mode = document::kNoDrag;
  focus_document_area = true;
  const DocumentTab* tab = active();
  if (tab && tab->is_session()) {
    // The effects page needs a selected track in a session. Without a session, only the pages from
    // kEffectsPage to kAnalysisPage are allowed, and others fall back to the fixes page.
    if (right_panel_page == kEffectsPage && !tab->view.selected_track) right_panel_page = kFixesPage;
  } else if (right_panel_page < kEffectsPage || right_panel_page > kAnalysisPage) {
    right_panel_page = kFixesPage;
  }
  play.play_position = tab ? tab->view.start : 0;
  load_session_media(cx);
  refresh_wave_peaks(cx);
  cx.notify();
}

// Lets the end of the document scroll as far as the middle of the view. For 48000 frames, 1000
// pixels and 10 frames per pixel, half a view is 5000 frames, so a start of 45000 becomes 43000. A
// document shorter than half a view starts at 0.
void Editor::clamp_view_start(DocumentTab& tab) {
  const double length = static_cast<double>(tab.length_frames());
  const double half_view = 0.5 * tab.view_width * tab.frames_per_pixel;
  tab.view_start = std::min(std::max(0.0, length - half_view), std::max(0.0, tab.view_start));
}

// Acts only when the prepared playback belongs to the active tab, plays its own document and was
// made from an older revision. While playing it is prepared again; when stopped it is dropped.
void Editor::rebuild_or_drop_playback(EditorContext& cx) {
  const DocumentTab* tab = active();
  Player* player = services.playback ? services.playback->player() : nullptr;
  if (!tab || !player || !prepared_playback) return;
  const PreparedPlayback& prepared = *prepared_playback;
  if (prepared.tab_id != tab->id || prepared.override_document ||
      prepared.document_revision == tab->document_revision) {
    return;
  }
  if (player->playing()) {
    services.playback->prepare_playback(cx);
  } else {
    prepared_playback.reset();
  }
}

// To be called after each edit of the active document. The journal is marked stale, and the view
// is clamped because the edit may have shortened the document.
void Editor::document_changed(EditorContext& cx) {
  if (DocumentTab* tab = active()) {
    tab->journal_current = false;
    clamp_view_start(*tab);
  }
  load_session_media(cx);
  refresh_wave_peaks(cx);
  rebuild_or_drop_playback(cx);
  cx.notify();
}

void Editor::set_selection(document::ViewState view, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab) return;
  // A file's selection is cut to its length, while a session's is taken as it is.
  if (!tab->is_session()) view = selection_within(std::move(view), tab->length_frames());
  tab->set_view_state(std::move(view));
  if (services.playback) services.playback->update_loop(cx);
  cx.notify();
}

document::ViewState Editor::view_state() const {
  return active_tab ? tabs[*active_tab].view : document::ViewState{};
}

// The tabs stay in the list; only the active one is cleared.
void Editor::show_start_screen(EditorContext& cx) {
  if (services.playback) services.playback->stop_all(cx);
  active_tab.reset();
  drag_mode = document::kNoDrag;
  if (services.shell) {
    services.shell->finish_tour();
    services.shell->focus_start_screen();
  }
  cx.notify();
}

void Editor::undo_redo(bool undo, EditorContext& cx) {
  DocumentTab* tab = active();
  // The refresh runs only when the tab reports that a step was really taken.
  if (tab && tab->undo_redo(undo, drag_mode, now(cx))) document_changed(cx);
}


}  // namespace sound_app::editor
