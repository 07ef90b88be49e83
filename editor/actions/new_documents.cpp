// New documents made in memory and opened in a tab of their own: empty single files from the
// start screen's presets and the new-file sheet, the empty recording a take fills, sessions from
// the new-session sheet and the podcast template. None touches the disk; each tab starts with the
// one step "Opened".

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/edits/session_edits.h"
#include "editor/editor.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

document::DocumentTab empty_file_tab(std::uint32_t sample_rate, std::size_t channels, std::string_view name) {
  document::Document document{session::Json::object(), std::nullopt,
                              document::SoundFile{std::make_shared<const dsp::AudioBuffer>(
                                                      dsp::AudioBuffer::silent(sample_rate, channels, 0)),
                                                  std::make_shared<const std::vector<session::Marker>>()}};
  return document::DocumentTab::new_head(std::move(document), std::nullopt, document::SaveFormat::unset(),
                                         std::string(name), {});
}

document::DocumentTab session_tab(session::Session session, std::string_view name) {
  document::Document document{session::Json::object(), std::nullopt, std::move(session)};
  return document::DocumentTab::new_head(std::move(document), std::nullopt, document::SaveFormat::session(),
                                         std::string(name) + ".zsound", {});
}

}  // namespace

void Editor::new_from_preset(std::uint32_t sample_rate, bool stereo, EditorContext& cx) {
  open_tab(empty_file_tab(sample_rate, stereo ? 2 : 1, texts().untitled), std::nullopt, cx);
}

void Editor::open_new_recording(std::optional<std::uint8_t> lesson, EditorContext& cx) {
  const std::uint32_t rate = shell::prefs::Preferences::current(cx.app()).sample_rate;
  open_tab(empty_file_tab(rate, 1, texts().recording_label), lesson, cx);
}

void Editor::create_new_file(std::uint32_t sample_rate, bool stereo, EditorContext& cx) {
  shell::prefs::update_preferences(cx.app(), [&](shell::prefs::Preferences& next) {
    next.sample_rate = sample_rate;
    next.stereo = stereo;
  });
  new_from_preset(sample_rate, stereo, cx);
}

void Editor::start_new_file(EditorContext& cx) { open_new_file_sheet(cx); }

void Editor::start_new_session(EditorContext& cx) { open_new_session_sheet(cx); }

void Editor::new_podcast_session(EditorContext& cx) {
  const std::uint32_t rate = shell::prefs::Preferences::current(cx.app()).sample_rate;
  open_tab(session_tab(document::podcast_template(rate), texts().template_podcast_title), std::nullopt, cx);
}

void Editor::create_new_session(std::uint64_t tracks, std::uint32_t sample_rate, bool podcast, EditorContext& cx) {
  // The session's maker holds the count to 1..64; narrowing first must not wrap a huge count.
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(tracks, 64));
  session::Session session =
      podcast ? document::podcast_template(sample_rate) : document::with_default_tracks(sample_rate, count);
  open_tab(session_tab(std::move(session), texts().untitled_session), std::nullopt, cx);
}

}  // namespace sound_app::editor
