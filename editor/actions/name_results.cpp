// What the name sheet's OK names: a session track or a marker, each as one "Rename" step, or a
// new favourite made from the active file's effect rack, kept in favourites.json.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/fill_placeholders.h"
#include "dsp/rack/favourites.h"
#include "editor/actions/favourites_saving.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// Why a favourite is not taken: the file would drop it when it is read again.
std::optional<std::string> beyond_favourite_limits(const std::vector<dsp::Favourite>& favourites,
                                                   const std::vector<dsp::RackItem>& items) {
  const auto own = std::ranges::count_if(favourites, [](const dsp::Favourite& f) { return !f.preset_id; });
  if (static_cast<std::size_t>(own) >= dsp::kMaxFavourites) {
    return fmt::format("there are already {} favourites", dsp::kMaxFavourites);
  }
  if (items.size() > dsp::kMaxFavouriteItems) {
    return fmt::format("a favourite holds at most {} effects", dsp::kMaxFavouriteItems);
  }
  return std::nullopt;
}

}  // namespace

void Editor::apply_name(sheets::NameKind kind, std::uint64_t target, std::string name, EditorContext& cx) {
  switch (kind) {
    case sheets::NameKind::Track: {
      document::DocumentTab* tab = active();
      if (!tab) return;
      document::Document next = tab->document();
      if (auto* session = std::get_if<session::Session>(&next.body)) {
        const auto track = std::ranges::find(session->tracks, target, &session::Track::id);
        if (track != session->tracks.end()) {
          session->tracks.edit(static_cast<std::size_t>(track - session->tracks.begin())).name = std::move(name);
        }
      }
      record_edit(texts().history_rename, std::move(next), tab->view, cx);
      return;
    }
    case sheets::NameKind::Marker:
      rename_marker(static_cast<std::size_t>(std::min<std::uint64_t>(target, SIZE_MAX)), std::move(name), cx);
      return;
    case sheets::NameKind::Favourite:
      break;
  }
  const document::DocumentTab* tab = active();
  std::vector<dsp::RackItem> items = tab ? tab->rack : std::vector<dsp::RackItem>{};
  if (const auto refused = beyond_favourite_limits(favourites, items)) {
    return notify_error(ui::fill_placeholders(texts().saving_failed, {{"reason", *refused}}));
  }
  favourites.push_back(dsp::Favourite{name, std::move(items), std::nullopt});
  cx.notify();
  // The favourite stays for this run even when the file could not take it.
  if (auto saved = save_user_favourites(*this, "sound_app::editor::sheets"); !saved) {
    return notify_error(ui::fill_placeholders(texts().saving_failed, {{"reason", saved.error().message()}}));
  }
  notify_info(ui::fill_placeholders(texts().favourite_saved, {{"name", name}}));
}

void Editor::save_rack_as_favourite(EditorContext& cx) { propose_favourite_name(cx); }

}  // namespace sound_app::editor
