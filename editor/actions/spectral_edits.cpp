// The spectral edits of the drawn region, each a background job on the file's samples whose
// result becomes one step.

#include <algorithm>
#include <array>
#include <string>

#include "document/history/job_slot.h"
#include "editor/editor.h"
#include "editor/play/editor_play.h"
#include "engine/play/job_runners.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

constexpr float kSpectralAmountDb = 18.0f;

struct SpectralMode {
  std::string_view l10n::EditorTexts::*label;
  std::uint32_t operation;  // what the job does: 0 lower, 1 remove, 2 keep only, 3 fill in
};

// By `SpectralEdit`.
constexpr std::array<SpectralMode, 4> kSpectralModes{{
    {&l10n::EditorTexts::spectral_quieter, 0},
    {&l10n::EditorTexts::spectral_repair, 3},
    {&l10n::EditorTexts::spectral_remove, 1},
    {&l10n::EditorTexts::spectral_keep, 2},
}};

}  // namespace

void Editor::apply_spectral_edit(SpectralEdit edit, EditorContext& cx) {
  const SpectralMode& mode = kSpectralModes[std::min<std::size_t>(static_cast<std::size_t>(edit), 3)];
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  document::DocumentTab* tab = active();
  const document::SoundFile* file = tab ? tab->sound_file() : nullptr;
  if (!file || !play_links) return;
  if (auto busy = document::busy_refusal(*tab)) return notify_info(std::move(*busy));
  std::string label(texts.*mode.label);
  tab->job_label = label;
  cx.notify();
  const PlayCall call(*this, cx);
  play::start_spectral_job(play_links->executor, play_links->finish_handlers,
                           {tab->view, mode.operation, kSpectralAmountDb, *file},
                           {tab->id, tab->document_revision, std::move(label), nullptr});
}

}  // namespace sound_app::editor
