/*
 * Looks a loudness target's label up through a table of member pointers, so the text is chosen
 * from the current language's texts at each call.
 */
#include "document/loudness_target_label.h"

#include <algorithm>
#include <array>

#include "texts/lookup.h"

namespace sound_app::document {

std::string_view loudness_target_label(std::uint8_t index) {
  static constexpr std::array<std::string_view l10n::EditorTexts::*, 5> kLabels{
      &l10n::EditorTexts::target_streaming, &l10n::EditorTexts::target_podcast,
      &l10n::EditorTexts::target_broadcast, &l10n::EditorTexts::target_broadcast_us,
      &l10n::EditorTexts::target_audiobook};
  // An index past the end takes the last label: 9 becomes 4, audiobook.
  return l10n::texts<l10n::EditorTexts>().*kLabels[std::min<std::size_t>(index, kLabels.size() - 1)];
}

}  // namespace sound_app::document
