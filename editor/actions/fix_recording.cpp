// Fix my recording: the fixed repair chain over the active file as a processing job, whose
// committed result reports the loudness before and after.

#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/fill_placeholders.h"
#include "document/edits/file_edits.h"
#include "document/history/job_slot.h"
#include "dsp/offline/fix_recording.h"
#include "editor/editor.h"
#include "editor/play/editor_play.h"
#include "engine/play/job_runners.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

std::string one_decimal(const std::optional<double>& lufs) { return lufs ? fmt::format("{:.1f}", *lufs) : "-"; }

// The chain runs over the view's selection and channels of a copy of the file, as every
// effect of the file does.
dsp::RepairApply apply_over(document::ViewState view) {
  return [view = std::move(view)](const dsp::AudioBuffer& audio, std::span<const dsp::RackStep> steps)
             -> std::expected<dsp::AudioBuffer, base::AudioError> {
    document::SoundFile copy{std::make_shared<const dsp::AudioBuffer>(audio),
                             std::make_shared<const std::vector<session::Marker>>()};
    const document::EditResult applied = document::apply_effect(copy, view, steps, nullptr);
    if (!applied) return std::unexpected(base::AudioError::invalid_request(applied.error()));
    return *copy.audio;
  };
}

// The continuation of the fix: shows the figures once the repaired file became a step.
void fix_recording_result(EditorPlay& links, dsp::FixSlot& slot, const play::JobOutcome& outcome) {
  std::optional<dsp::FixReport> report;
  {
    const std::lock_guard lock(slot.mutex);
    report = std::exchange(slot.report, std::nullopt);
  }
  if (!outcome || !*outcome || !report) return;
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  links.notices.plain(ui::fill_placeholders(report->hum_found ? texts.fix_done_hum_removed : texts.fix_done,
                                            {{"before", one_decimal(report->loudness_before)},
                                             {"after", one_decimal(report->loudness_after)}}));
  links.settings.mark_lesson_step("fix");
}

}  // namespace

void Editor::fix_recording(EditorContext& cx) {
  document::DocumentTab* tab = active();
  const document::SoundFile* file = tab ? tab->sound_file() : nullptr;
  if (!file || !play_links || file->audio->channels.empty() || file->audio->frames() == 0) return;
  const auto target = static_cast<std::uint8_t>(::shell::prefs::Preferences::current(cx.app()).loudness);
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  if (auto busy = document::busy_refusal(*tab)) return notify_info(std::move(*busy));
  auto slot = std::make_shared<dsp::FixSlot>();
  std::string label(texts.fix_my_recording);
  tab->job_label = label;
  cx.notify();
  const PlayCall call(*this, cx);
  // The continuation runs inside an update of this editor, which owns the links.
  auto finished = [links = std::weak_ptr<EditorPlay>(play_links), slot](const play::JobOutcome& outcome) {
    if (const auto live = links.lock()) fix_recording_result(*live, *slot, outcome);
  };
  play::start_repair_job(play_links->executor, play_links->finish_handlers,
                         {file->audio, target, slot, apply_over(tab->view)},
                         {tab->id, tab->document_revision, std::move(label), std::move(finished)});
}

}  // namespace sound_app::editor
