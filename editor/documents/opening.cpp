// Opening paths into tabs, asking for files to open or insert, and inserting decoded audio
// into the active session.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "audio/opening/openable_types.h"
#include "base/fill_placeholders.h"
#include "base/utf8_lossy.h"
#include "document/display_file_name.h"
#include "document/edits/session_edits.h"
#include "document/session_file/open_session_file.h"
#include "editor/actions/edit_frame.h"
#include "editor/documents/opening.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "prefs/recent_files.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;

// Picks the kind of a new track from the file name, by a case-blind search for a music word
// anywhere in it. "Main_Theme.wav" becomes "main_theme.wav", contains "theme" and gives Music;
// "intro.wav" matches no word and gives Dialogue.
session::TrackKind kind_for(std::string_view name) {
  std::string lower(name);
  // The parameter is unsigned char because std::tolower is undefined for negative values, which
  // the bytes of a non-ASCII UTF-8 name would be where char is signed.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::string_view kMusicWords[] = {"music", "song", "theme", "zene", "musik", "musique"};
  const bool music = std::ranges::any_of(kMusicWords, [&](std::string_view word) { return lower.contains(word); });
  return music ? session::TrackKind::Music : session::TrackKind::Dialogue;
}

// The decoded file's frames at the session's rate, rounded down, at least one frame.
std::uint64_t clip_length(const session::Session& session, const dsp::AudioBuffer& audio) {
  // The first channel stands for the length of the whole buffer; a buffer without channels counts
  // as 0 frames and ends up as a clip of one frame.
  const std::uint64_t frames = audio.channels.empty() ? 0 : audio.channels.front().size();
  // The product is taken in 128 bits because frames times rate can exceed 64 bits, and a source
  // rate of 0 is raised to 1 to avoid dividing by zero. For example, 44100 frames at 44100 Hz in a
  // 48000 Hz session give 48000, while 1 frame at 48000 Hz in a 44100 Hz session gives 0, which
  // the clamp raises to 1.
  const unsigned __int128 length = static_cast<unsigned __int128>(frames) * session.sample_rate /
                                   std::max<std::uint32_t>(audio.sample_rate, 1);
  return static_cast<std::uint64_t>(std::clamp<unsigned __int128>(length, 1, UINT64_MAX));
}

}  // namespace

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
  return shell::prefs::same_document_path(a, b);
}

OpenKind open_kind(const std::filesystem::path& path) {
  const std::optional<std::string_view> extension = audio::openable_extension(path);
  if (!extension) return OpenKind::Refused;
  return *extension == "zsound" ? OpenKind::Session : OpenKind::Audio;
}

std::string open_error_message(const audio::OpenError& error) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  // Only Unreadable carries the error's own text, in brackets after the general message. The
  // return after the switch answers for a value outside the listed kinds.
  switch (error.kind) {
    case audio::OpenError::Kind::Damaged:
      return std::string(texts.file_open_failed);
    case audio::OpenError::Kind::Newer:
      return std::string(texts.file_too_new);
    case audio::OpenError::Kind::OtherApp:
      return std::string(texts.file_other_app);
    case audio::OpenError::Kind::Unsupported:
      return std::string(texts.file_kind_unsupported);
    case audio::OpenError::Kind::TooLarge:
      return std::string(texts.file_too_large);
    case audio::OpenError::Kind::Unreadable:
      return fmt::format("{} ({})", texts.file_open_failed, error.text);
  }
  return std::string(texts.file_open_failed);
}

std::expected<OpenedFile, audio::OpenError> open_file_job(const AudioLoader& load, SummaryBuilder* summaries,
                                                         const std::filesystem::path& path) {
  auto loaded = load(path);
  if (!loaded) return std::unexpected(std::move(loaded.error()));
  // Read before the next line moves the loaded audio into the tab.
  const bool reduced = loaded->reduced;
  OpenedFile opened{document::from_decoded(std::move(*loaded), path), nullptr, reduced};
  // The summary is built from the audio the new tab already holds. It stays null when the tab has
  // no sound file or no builder was given.
  if (const document::SoundFile* file = opened.tab.sound_file(); file && summaries) {
    opened.summary = summaries->build(file->audio);
  }
  return opened;
}

InsertLoad load_file_job(const AudioLoader& load, const std::filesystem::path& path,
                         const std::optional<std::filesystem::path>& folder) {
  auto loaded = load(path);
  if (!loaded) return std::unexpected(std::move(loaded.error()));
  // The id 0 is only a placeholder: this job does not touch the session, so on_insert_file_loaded
  // sets the real id once the load is back.
  auto media = session::MediaRef::for_file(0, path, folder);
  if (!media) return std::unexpected(audio::OpenError::unreadable(media.error().message()));
  // Rate, channel count and frames come from the decoded samples; without channels the frame count
  // is 0.
  media->sample_rate = loaded->samples.sample_rate;
  media->channels = loaded->samples.channels.size();
  media->frames = loaded->samples.channels.empty() ? 0 : loaded->samples.channels.front().size();
  return std::pair(std::move(*loaded), std::move(*media));
}

void Editor::open_path(const std::filesystem::path& path, std::optional<std::uint8_t> lesson, EditorContext& cx) {
  // A path that is already open brings its tab forward instead of opening a second one. The tab's
  // lesson is replaced only when the caller passes one.
  const auto open = std::ranges::find_if(tabs, [&](const DocumentTab& tab) { return tab.path && same_path(*tab.path, path); });
  if (open != tabs.end()) {
    const std::size_t index = static_cast<std::size_t>(open - tabs.begin());
    activate_tab(index, cx);
    if (lesson) tabs[index].lesson = lesson;
    if (services.shell) services.shell->mark_lesson_step("open");
    return;
  }
  // The overload with an error code does not throw; when the path cannot be examined it returns
  // false, and the path goes on to the check by extension.
  if (std::error_code unread; std::filesystem::is_directory(path, unread)) {
    const std::string name = document::path_file_name(path);
    return notify_error(ui::fill_placeholders(l10n::texts<l10n::EditorTexts>().path_is_folder, {{"name", name}}));
  }
  switch (open_kind(path)) {
    case OpenKind::Refused:
      return notify_error(std::string(l10n::texts<l10n::EditorTexts>().file_kind_unsupported));
    case OpenKind::Session: {
      // A session is read here, before open_path returns, while audio is decoded in the
      // background. The recent files get the path only after a successful open.
      auto tab = document::open_session_file(path);
      if (!tab) return notify_error(open_error_message(tab.error()));
      if (services.shell) services.shell->add_recent_file(path);
      open_tab(std::move(*tab), lesson, cx);
      if (services.shell) services.shell->mark_lesson_step("open");
      return;
    }
    case OpenKind::Audio:
      // The job captures what it needs by value and does not touch the editor. The second lambda
      // does the editor's part, and receives the editor and context as arguments instead of
      // capturing this.
      return in_background(
          cx, [load = services.load_audio, summaries = services.summaries, path] {
            return open_file_job(load, summaries, path);
          },
          [path, lesson](Editor& e, EditorContext& c, std::expected<OpenedFile, audio::OpenError> opened) {
            if (!opened) return e.notify_error(open_error_message(opened.error()));
            if (e.services.shell) e.services.shell->add_recent_file(path);
            e.open_tab(std::move(opened->tab), lesson, c, std::move(opened->summary));
            if (e.services.shell) e.services.shell->mark_lesson_step("open");
            // The tab and summary have been moved out by now, but the flag is a plain bool beside
            // them and still holds its value.
            if (opened->reduced) e.notify_info(std::string(l10n::texts<l10n::EditorTexts>().opened_as_stereo));
          });
  }
}

namespace {

ui::OpenPanelOptions files_to_open() {
  ui::OpenPanelOptions options;
  options.files = true;
  options.folders = false;
  options.multiple = true;
  return options;
}

}  // namespace

void Editor::prompt_open(EditorContext& cx) {
  ask_open_panel<Handover::InWindow>(
      cx, window, files_to_open(),
      [](Editor& e, EditorContext& c, std::optional<std::vector<std::filesystem::path>> paths) {
        if (!paths) return;
        // Session files open within this loop, while audio files only start loading, so the tabs
        // may appear in another order than the paths.
        for (const std::filesystem::path& path : *paths) e.open_path(path, std::nullopt, c);
      });
}

void Editor::prompt_insert_audio(EditorContext& cx) {
  const DocumentTab* tab = active();
  // Without an active session there is nothing to insert into, so the request becomes an ordinary
  // open.
  if (!tab || !tab->is_session()) return prompt_open(cx);
  ask_open_panel<Handover::InWindow>(
      cx, window, files_to_open(),
      [](Editor& e, EditorContext& c, std::optional<std::vector<std::filesystem::path>> paths) {
        // The active tab is looked up again because it may have changed while the panel was open;
        // the pointer from before the panel is not used here.
        const DocumentTab* asked = e.active();
        if (!paths || !asked || !asked->is_session()) return;
        std::optional<std::size_t> target;
        // The view remembers the selected track by id, but load_files wants an index. If no track
        // has that id, the target stays empty and each chosen file gets a new track of its own;
        // otherwise all of them go to the selected track.
        if (const auto selected = asked->view.selected_track) {
          const auto& tracks = asked->session()->tracks;
          const auto it = std::ranges::find(tracks, *selected, &session::Track::id);
          if (it != tracks.end()) target = static_cast<std::size_t>(std::ranges::distance(tracks.begin(), it));
        }
        for (const std::filesystem::path& path : *paths) e.load_files(path, target, false, c);
      });
}

void Editor::load_files(const std::filesystem::path& path, std::optional<std::size_t> target_track, bool at_start,
                        EditorContext& cx) {
  const DocumentTab* tab = active();
  if (!tab) return;
  // A tab without a path, or whose path has no parent, gives no folder to refer to the media from.
  const std::optional<std::filesystem::path> folder =
      tab->path && tab->path->has_parent_path() ? std::optional(tab->path->parent_path()) : std::nullopt;
  in_background(
      cx, [load = services.load_audio, path, folder] { return load_file_job(load, path, folder); },
      [path, target_track, tab_id = tab->id, position = at_start ? 0 : play.play_position](Editor& e, EditorContext& c,
                                                                                 InsertLoad result) {
        e.on_insert_file_loaded(path, std::move(result), target_track, tab_id, position, c);
      });
}

void Editor::on_insert_file_loaded(const std::filesystem::path& path, InsertLoad result,
                                   std::optional<std::size_t> target_track, std::uint32_t tab_id,
                                   std::uint64_t position, EditorContext& cx) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  if (!result) return notify_error(open_error_message(result.error()));
  DocumentTab* tab = active();
  // If the tab has been closed or another one is active by the time the file is decoded, the
  // result is dropped without a message.
  if (!tab || tab->id != tab_id) return;
  if (!tab->is_session()) {
    show_refusal(*this, std::string(texts.did_not_work));
    return document_changed(cx);
  }
  auto& [loaded, media] = *result;
  const std::string file_name = base::utf8_lossy(path.filename().native());
  // For "take1.wav" the stem "take1" names a new track, while the full name goes to the clip and
  // to kind_for.
  const std::string stem = path.has_stem() ? base::utf8_lossy(path.stem().native()) : file_name;
  // All edits below are made on this copy, and the tab's document changes only through
  // commit_document. An early return therefore leaves the document as it was.
  document::Document next = tab->document();
  auto& session = std::get<session::Session>(next.body);
  const auto media_id = session.take_next_id();
  if (!media_id) {
    show_refusal(*this, media_id.error().message());
    return document_changed(cx);
  }
  media.id = *media_id;
  // The clip and the decoded audio must both use the id that add_media returns, not the one taken
  // above.
  const std::uint64_t used_id = document::add_media(session, std::move(media));
  // No target becomes the track count, one past the last index, so the same test covers a missing
  // target and an index made stale by tracks removed during the load. With 3 tracks and no target
  // the index is 3, and the track added below takes that place.
  std::size_t track_index = target_track.value_or(session.tracks.size());
  if (track_index >= session.tracks.size()) {
    (void)document::add_track(session, stem, kind_for(file_name), false, 0);
    track_index = session.tracks.size() - 1;
  }
  const std::optional<std::uint64_t> clip =
      document::add_clip(session, track_index, used_id, file_name, position, clip_length(session, loaded.samples));
  // The new selection is also prepared on a copy and handed over with the document: the track that
  // received the clip, and the clip alone if one was made.
  document::ViewState view = tab->view;
  view.selected_track = track_index < session.tracks.size() ? std::optional(session.tracks[track_index].id) : std::nullopt;
  view.selected_clips.clear();
  if (clip) view.selected_clips.push_back(*clip);
  // Worked out before the commit, because session refers into next, which is moved away there.
  const bool music = track_index < session.tracks.size() && session.tracks[track_index].kind == session::TrackKind::Music;
  const EditOutcome outcome = commit_document(*this, EditStep::plain(texts.history_insert_audio), std::move(next),
                                              std::move(view), cx);
  // Only a document that took the clip gets its audio, its media found and its lesson.
  if (outcome == EditOutcome::Refused || outcome == EditOutcome::NoDocument || !clip) return;
  // The tab is looked up again by id after the commit instead of reusing the earlier pointer. The
  // media is no longer missing, since its audio has just been decoded.
  if (DocumentTab* done = find_tab(tab_id)) std::erase(done->missing_media, used_id);
  insert_decoded(tab_id, used_id, std::make_shared<const dsp::AudioBuffer>(std::move(loaded.samples)), cx);
  restart_playback(cx);
  if (services.shell) services.shell->mark_lesson_step(music ? "music" : "voice");
}

// Puts decoded audio into the tab's media cache, trying again every 100 ms while try_insert
// refuses. The retries end when the audio is taken or the tab is gone.
void Editor::insert_decoded(std::uint32_t tab_id, std::uint64_t media_id, audio::SharedAudio audio, EditorContext& cx) {
  constexpr std::chrono::milliseconds kBusyCacheRetry{100};
  DocumentTab* tab = find_tab(tab_id);
  if (!tab) return;
  if (tab->media_cache->try_insert(media_id, audio)) {
    // Only the active tab's waveform is refreshed; for a tab in the background filling the cache
    // is enough here.
    if (active() == tab) refresh_wave_peaks(cx);
    return;
  }
  // The delayed call holds the shared audio and the ids but no tab pointer, so a tab closed in the
  // meantime is simply not found.
  after_delay(cx, kBusyCacheRetry, [tab_id, media_id, audio = std::move(audio)](Editor& e, EditorContext& c) {
    e.insert_decoded(tab_id, media_id, audio, c);
  });
}

}  // namespace sound_app::editor
