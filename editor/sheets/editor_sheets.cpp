// The editor's sheet dialogs: each opener makes its sheet with what it starts from and puts it on
// top of the window's sheets. What a sheet's OK hands on comes back through the sheet starter.

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "base/fill_placeholders.h"
#include "document/document_value.h"
#include "document/edits/marker_edits.h"
#include "editor/editor.h"
#include "editor/sheets/batch_sheet.h"
#include "editor/sheets/clip_time_sheet.h"
#include "editor/sheets/convert_sheet.h"
#include "editor/sheets/export_sheet.h"
#include "editor/sheets/generate_sheet.h"
#include "editor/sheets/info_sheet.h"
#include "editor/sheets/name_sheet.h"
#include "editor/sheets/new_file_sheet.h"
#include "editor/sheets/new_session_sheet.h"
#include "editor/sheets/sheet_host.h"
#include "editor/sheets/sheet_opening.h"
#include "editor/sheets/sheet_starter.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using sheets::SheetKind;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// Null without an active tab and also when the tab holds something other than a single file. The
// pointer leads into the tab's own document, so use it before anything replaces that document.
const sound_app::document::SoundFile* active_file(Editor& e) {
  document::DocumentTab* tab = e.active();
  return tab ? std::get_if<document::SoundFile>(&tab->document().body) : nullptr;
}

// The counterpart for sessions: null without a tab or when the tab's document is not a session.
const session::Session* active_session(Editor& e) {
  document::DocumentTab* tab = e.active();
  return tab ? std::get_if<session::Session>(&tab->document().body) : nullptr;
}

}  // namespace

// Gives back a copy of the list, empty when there is no active tab or its index lies past the open
// tabs.
std::vector<session::Marker> Editor::active_markers() const {
  if (!active_tab || *active_tab >= tabs.size()) return {};
  return document::markers_of(tabs[*active_tab].document());
}

// The starter is made on the first call and then shared by the sheets. The editor holds the owning
// pointer and a sheet gets a weak one, so an open sheet does not keep the starter alive and has to
// lock the pointer before each use.
std::weak_ptr<sheets::SheetStarter> Editor::sheets_link(EditorContext& cx) {
  if (!sheet_starter) sheet_starter = std::make_shared<SheetStarterOfEditor>(cx.weak_entity());
  return sheet_starter;
}

void Editor::open_new_file_sheet(EditorContext& cx) {
  const shell::prefs::Preferences preferences = shell::prefs::Preferences::current(cx.app());
  // The builder captures by reference, here and in the other openers, so open_sheet has to run it
  // before it returns. It receives the sheet's place, which the sheet needs later for its OK
  // button.
  open_sheet(*this, SheetKind::NewFile, cx, [&](std::size_t place) {
    return sheets::NewFileSheet{sheets_link(cx), preferences.sample_rate, preferences.stereo, place};
  });
}

void Editor::open_new_session_sheet(EditorContext& cx) {
  const shell::prefs::Preferences preferences = shell::prefs::Preferences::current(cx.app());
  open_sheet(*this, SheetKind::NewSession, cx, [&](std::size_t place) {
    return sheets::NewSessionSheet{sheets_link(cx), sheets::kDefaultSessionTracks, preferences.sample_rate, true,
                                   place};
  });
}

void Editor::open_convert_sheet(EditorContext& cx) {
  const document::SoundFile* file = active_file(*this);
  if (!file) return;
  // The channel count and rate are read out before the sheet opens, so the sheet starts from plain
  // numbers and keeps no pointer into the document. A file with six channels starts the sheet on
  // 2.
  const std::uint64_t channels = sheets::convert_channels(file->audio->channels.size());
  const std::uint32_t rate = file->audio->sample_rate;
  open_sheet(*this, SheetKind::Convert, cx, [&](std::size_t place) {
    return sheets::ConvertSheet{sheets_link(cx), channels, rate, place};
  });
}

void Editor::open_generate_sheet(EditorContext& cx) {
  ui::Window* window = cx.app().find_window(this->window.id);
  if (!active_file(*this) || !window) return;
  // The text field needs the window, so it is made before the sheet and the opener gives up when
  // the window cannot be found.
  auto digits = text_field(std::string(sheets::kDefaultDigits), *window, cx.app());
  open_sheet(*this, SheetKind::Generate, cx, [&](std::size_t place) {
    sheets::GenerateSheet sheet;
    sheet.editor = sheets_link(cx);
    sheet.digits = digits;
    sheet.frequency = sheets::kDefaultFrequency;
    sheet.level = sheets::kDefaultLevel;
    sheet.seconds = sheets::kDefaultSeconds;
    sheet.place = place;
    return sheet;
  });
}

void Editor::open_export_sheet(EditorContext& cx) {
  document::DocumentTab* tab = active();
  ui::Window* window = cx.app().find_window(this->window.id);
  if (!tab || !window) return;
  const document::Document& document = tab->document();
  const auto* session = std::get_if<session::Session>(&document.body);
  sheets::ExportSheet sheet;
  // The starting preset depends on whether the sheet finds LAME, so the sheet object has to exist
  // before the preset can be chosen.
  sheet.preset_id = sheets::default_export_preset(sheet.lame_found());
  sheet.tags = sheets::starting_export_tags(document, tab->path);
  sheet.picture = document.picture;
  // The two fields start from the tags worked out just above, so the tags must be set first.
  sheet.title_field = text_field(sheet.tags.title, *window, cx.app());
  sheet.artist_field = text_field(sheet.tags.artist, *window, cx.app());
  sheet.is_session = session != nullptr;
  // A single file has no loudness target of its own and passes an empty one; a session passes its
  // target, which may be empty too.
  sheet.loudness = sheets::loudness_choice_of(session ? session->loudness_target : std::nullopt);
  sheet.editor = sheets_link(cx);
  open_sheet(*this, SheetKind::Export, cx, [&](std::size_t place) {
    sheet.place = place;
    // The finished sheet is moved out, so this builder may run once at most; a second run would
    // hand over a moved-from sheet.
    return std::move(sheet);
  });
}

void Editor::open_info_sheet(EditorContext& cx) {
  document::DocumentTab* tab = active();
  ui::Window* window = cx.app().find_window(this->window.id);
  if (!tab || !window) return;
  const document::Document& document = tab->document();
  // Makes a text field that starts with the document's present value of the given tag.
  const auto field = [&](std::string_view tag) {
    return text_field(document::tag_text(document.metadata, tag), *window, cx.app());
  };
  sheets::InfoSheet sheet;
  sheet.editor = sheets_link(cx);
  sheet.title_input = field("title");
  sheet.artist_input = field("artist");
  sheet.album_input = field("album");
  sheet.comment_input = field("comment");
  sheet.cover = document.picture;
  // Runs after cover has been set from the document's picture.
  sheet.init_cover();
  open_sheet(*this, SheetKind::Info, cx, [&](std::size_t place) {
    sheet.place = place;
    return std::move(sheet);
  });
}

void Editor::open_batch_sheet(EditorContext& cx) {
  ui::Window* window = cx.app().find_window(this->window.id);
  if (!window) return;
  const shell::prefs::Preferences preferences = shell::prefs::Preferences::current(cx.app());
  sheets::BatchSheet sheet;
  sheet.template_field = text_field(std::string(sheets::kBatchDefaultName), *window, cx.app());
  // The batch choice is the preference's number plus one: preference 0 becomes 1, preference 1
  // becomes 2. The cast ties the order of the two enums together, so an entry inserted or moved in
  // one of them shifts the choice without a compile error.
  sheet.loudness = static_cast<sheets::BatchLoudness>(static_cast<std::uint8_t>(preferences.loudness) + 1);
  sheet.editor = sheets_link(cx);
  open_sheet(*this, SheetKind::Batch, cx, [&](std::size_t place) {
    sheet.place = place;
    return std::move(sheet);
  });
}

void Editor::apply_file_info(document::TagSet info, EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab) return;
  const document::Document& document = tab->document();
  // Confirming an untouched form must not add a history step. The comparison covers the four texts
  // and the picture; a further tag on the sheet needs its own term here, or a change to that tag
  // alone would be dropped.
  const bool unchanged = info.title == document::tag_text(document.metadata, "title") &&
                         info.artist == document::tag_text(document.metadata, "artist") &&
                         info.album == document::tag_text(document.metadata, "album") &&
                         info.comment == document::tag_text(document.metadata, "comment") &&
                         info.picture == document.picture;
  if (unchanged) return;
  // The tags are written into a copy, and the copy goes to record_edit as the new state, so the
  // current document is not altered in place.
  document::Document next = document;
  document::set_document_tags(next, info);
  record_edit(texts().history_file_info, std::move(next), view_state(), cx);
}

// Tells the user when no clip is selected, but does nothing silently when the tab is not a session
// or the selected id is found in none of its tracks.
void Editor::open_clip_time(EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab || tab->view.selected_clips.empty()) {
    notify_info(std::string(texts().clip_time_no_clip));
    return;
  }
  const session::Session* session = active_session(*this);
  if (!session) return;
  // With several clips selected the sheet works on the first one.
  const std::uint64_t clip_id = tab->view.selected_clips.front();
  for (const session::Track& track : session->tracks) {
    // Clip ids are looked up track by track; reaching the end of one track's clips just moves on
    // to the next track.
    const auto clip = std::ranges::find(track.clips, clip_id, &session::Clip::id);
    if (clip == track.clips.end()) continue;
    const double stretch = clip->stretch;
    const double pitch = clip->pitch_semitones;
    open_sheet(*this, SheetKind::ClipTime, cx, [&](std::size_t place) {
      return sheets::ClipTimeSheet{sheets_link(cx), clip_id, stretch, pitch, place};
    });
    return;
  }
}

// The meaning of target depends on the kind: an index into the marker list for a marker, a track
// id for a track, and 0 from the favourite opener.
void Editor::open_name_sheet(sheets::NameKind kind, std::uint64_t target, std::string proposal, EditorContext& cx) {
  ui::Window* window = cx.app().find_window(this->window.id);
  if (!window) return;
  std::optional<sheets::KeptMarker> marker;
  if (kind == sheets::NameKind::Marker) {
    const std::vector<session::Marker> markers = active_markers();
    // Keeps the marker's start and name as they are now, next to its index. An index past the list
    // leaves this empty, and the sheet still opens.
    if (target < markers.size()) marker = sheets::KeptMarker{target, markers[target].start, markers[target].name};
  }
  auto input = text_field(std::move(proposal), *window, cx.app());
  open_sheet(*this, SheetKind::Name, cx, [&](std::size_t place) {
    return sheets::NameSheet{kind, target, sheets_link(cx), input, marker, place};
  });
  // After the sheet went on the stack, which keeps what had the focus before to give it back.
  ui::focus(*window, input.read(cx.app()).focus());
}

// Looks the track up by id and proposes its present name; an unknown id opens nothing.
void Editor::rename_track(std::uint64_t track_id, EditorContext& cx) {
  const session::Session* session = active_session(*this);
  if (!session) return;
  const auto track = std::ranges::find(session->tracks, track_id, &session::Track::id);
  if (track == session->tracks.end()) return;
  open_name_sheet(sheets::NameKind::Track, track_id, track->name, cx);
}

void Editor::propose_favourite_name(EditorContext& cx) {
  // Favourites without a preset id are counted and the next number goes into the proposed name:
  // with two of them the text is filled with 3.
  const auto own = std::ranges::count_if(favourites, [](const dsp::Favourite& f) { return !f.preset_id; });
  const std::string count = fmt::format("{}", own + 1);
  open_name_sheet(sheets::NameKind::Favourite, 0, ui::fill_placeholders(texts().favourite_default_name, {{"n", count}}),
                  cx);
}

}  // namespace sound_app::editor
