// Reading a marker list file into the active document as one step.

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/marker_text.h"
#include "base/fill_placeholders.h"
#include "base/log.h"
#include "base/read_file_limited.h"
#include "base/utf8_lossy.h"
#include "editor/actions/edit_frame.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

// Lists of this size or more are refused; the reading stops there, however the file grows.
constexpr std::uint64_t kMarkerListLimit = 4 * 1024 * 1024;
constexpr std::uint32_t kRateWithoutDocument = 48000;

// The list's markers, or nothing for any fault of the file, which the caller reports.
std::optional<std::vector<session::Marker>> read_marker_list(const std::filesystem::path& path,
                                                             std::uint32_t sample_rate) {
  auto bytes = base::read_file_limited(path, kMarkerListLimit - 1);
  if (!bytes) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!base::is_valid_utf8(text)) return std::nullopt;
  auto markers = audio::parse_marker_list(text, sample_rate);
  if (!markers) {
    ORV_LOG_INFO("sound_app::editor", "a marker list was refused: {}", markers.error().message);
    return std::nullopt;
  }
  return std::move(*markers);
}

// The document's markers, then the imported ones, in the order of their starts (existing ones
// first on equal starts).
std::vector<session::Marker> merged(std::vector<session::Marker> markers, const std::vector<session::Marker>& imported) {
  markers.insert(markers.end(), imported.begin(), imported.end());
  std::ranges::stable_sort(markers, {}, &session::Marker::start);
  return markers;
}

}  // namespace

void Editor::import_marker_list(const std::filesystem::path& path, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  const std::optional<std::vector<session::Marker>> read =
      read_marker_list(path, tab ? tab->sample_rate() : kRateWithoutDocument);
  if (!read) return notify_error(std::string(texts.markers_unreadable));
  if (!tab || read->empty()) return;
  std::size_t added = 0;
  const EditOutcome outcome = edit_active_document(
      *this, EditStep::plain(texts.history_import_markers),
      [&](document::Document& copy, const document::ViewState& view) -> document::EditResult {
        if (auto* session = std::get_if<session::Session>(&copy.body)) {
          const std::vector<session::Marker> existing(session->markers.begin(), session->markers.end());
          session->markers = session::SharedList<session::Marker>(merged(existing, *read));
          added = read->size();
          return view;
        }
        auto& file = std::get<document::SoundFile>(copy.body);
        const std::uint64_t length = file.audio->frames();
        std::vector<session::Marker> within;
        std::ranges::copy_if(*read, std::back_inserter(within),
                             [length](const session::Marker& marker) { return marker.start <= length; });
        file.markers = std::make_shared<const std::vector<session::Marker>>(merged(*file.markers, within));
        added = within.size();
        return view;
      },
      cx);
  if (outcome == EditOutcome::Recorded) {
    notify_info(ui::fill_placeholders(texts.markers_added, {{"n", fmt::format("{}", added)}}));
  }
}

}  // namespace sound_app::editor
