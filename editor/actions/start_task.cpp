// The start screen's tasks in the editor window: each starts its guided tour and prepares what
// the task needs: a recording to open, a new document or session, or a sheet.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/edits/session_edits.h"
#include "editor/actions/start_tasks.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "prefs/preferences.h"

namespace sound_app::editor {
namespace {

enum TaskKind : std::uint8_t {
  kVoiceover = 1,
  kMusicUnderSpeech = 6,
  kBatch = 7,
  kTone = 8,
};

// The lesson may point at the side panels, so they show again.
void start_tour(Editor& editor, const StartTask& task) {
  editor.show_panels = true;
  if (editor.services.shell) editor.services.shell->start_tour(task_tour(task));
}

document::DocumentTab new_tab(document::DocumentBody body, document::SaveFormat format, std::string name) {
  document::Document document{session::Json::object(), std::nullopt, std::move(body)};
  return document::DocumentTab::new_head(std::move(document), std::nullopt, format, std::move(name), {});
}

document::DocumentTab empty_file(std::uint32_t rate, std::size_t channels, std::string_view name) {
  return new_tab(document::SoundFile{std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(rate, channels, 0)),
                                     std::make_shared<const std::vector<session::Marker>>()},
                 document::SaveFormat::unset(), std::string(name));
}

// The podcast template without its effects track, and without any track of a later kind.
document::DocumentTab music_under_speech(std::uint32_t rate, const StartTask& task) {
  session::Session session = document::podcast_template(rate);
  const auto dropped = [](const session::Track& track) { return track.kind >= session::TrackKind::Effects; };
  if (std::ranges::any_of(session.tracks, dropped)) {
    std::vector<session::Track> kept;
    std::ranges::copy_if(session.tracks, std::back_inserter(kept), std::not_fn(dropped));
    session.tracks = session::SharedList<session::Track>(std::move(kept));
  }
  const std::string name = std::string(l10n::texts<l10n::EditorTexts>().*task.title) + ".zsound";
  return new_tab(std::move(session), document::SaveFormat::session(), name);
}

// Asks for the one recording the task works on; the tour keeps running when the user cancels.
void ask_task_file(Editor& editor, std::uint8_t kind, EditorContext& cx) {
  ui::OpenPanelOptions options;
  options.files = true;
  options.folders = false;
  options.multiple = false;
  ask_open_panel(cx, editor.window, std::move(options),
                 [kind](Editor& e, EditorContext& c, std::optional<std::vector<std::filesystem::path>> chosen) {
                   if (chosen) e.on_task_file_chosen(std::move(*chosen), kind, c);
                 });
}

}  // namespace

void Editor::start_task(std::uint8_t kind, EditorContext& cx) {
  const std::optional<StartTask> task = start_task_of(kind);
  if (!task) return;
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  const std::uint32_t rate = ::shell::prefs::Preferences::current(cx.app()).sample_rate;
  switch (kind) {
    case kVoiceover:
      open_new_recording(kind, cx);
      return start_tour(*this, *task);
    case kMusicUnderSpeech:
      open_tab(music_under_speech(rate, *task), kind, cx);
      return start_tour(*this, *task);
    case kBatch:
      start_tour(*this, *task);
      return open_batch_sheet(cx);
    case kTone:
      open_tab(empty_file(rate, 2, texts.untitled), kind, cx);
      start_tour(*this, *task);
      return open_generate_sheet(cx);
    default:
      start_tour(*this, *task);
      return ask_task_file(*this, kind, cx);
  }
}

void Editor::on_task_file_chosen(std::vector<std::filesystem::path> paths, std::uint8_t kind, EditorContext& cx) {
  if (!paths.empty()) open_path(paths.front(), kind, cx);
}

}  // namespace sound_app::editor
