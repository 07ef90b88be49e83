/*
 * Fills the label of the tab's running job into the localised busy text, and returns nothing while
 * no label is set.
 */
#include "document/history/job_slot.h"

#include "base/fill_placeholders.h"
#include "texts/lookup.h"

namespace sound_app::document {

std::optional<std::string> busy_refusal(const DocumentTab& tab) {
  if (!tab.job_label) return std::nullopt;
  return ui::fill_placeholders(l10n::texts<l10n::EditorTexts>().working_on, {{"step", *tab.job_label}});
}

}  // namespace sound_app::document
