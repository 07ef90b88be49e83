/*
 * Holds the table of what each tool needs and checks the tab in view against it. A caller looks up
 * the need by name, then passes it with the tab to check_document, which returns the tab or a
 * refusal the assistant can act on.
 */
#include "ai_connect/document_need.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sound_app::ai {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;

namespace {

// The size is written out: more rows than 13 do not compile, and fewer leave rows with empty
// names.
constexpr std::array<std::pair<std::string_view, DocumentNeed>, 13> kNeeds = {{
    {"app_status", DocumentNeed::Nothing},
    {"list_tracks", DocumentNeed::Session},
    {"list_clips", DocumentNeed::Session},
    {"list_markers", DocumentNeed::Any},
    {"list_effects", DocumentNeed::Nothing},
    {"get_loudness", DocumentNeed::Any},
    {"get_peaks", DocumentNeed::File},
    {"select_range", DocumentNeed::File},
    {"apply_effect", DocumentNeed::Any},
    {"match_loudness", DocumentNeed::Any},
    {"cut_range", DocumentNeed::File},
    {"add_marker", DocumentNeed::Any},
    {"export_audio", DocumentNeed::Any},
}};

}  // namespace

DocumentNeed document_need(std::string_view tool) {
  const auto row = std::ranges::find(kNeeds, tool, &std::pair<std::string_view, DocumentNeed>::first);
  return row == kNeeds.end() ? DocumentNeed::Nothing : row->second;
}

std::expected<const document::DocumentTab*, ToolError> check_document(DocumentNeed need,
                                                                      const document::DocumentTab* tab) {
  // The tab passes through unchecked here, so a caller must be ready for nullptr.
  if (need == DocumentNeed::Nothing) {
    return tab;
  }
  // Must precede the kind tests, which call into the tab. It is also the whole check for Any.
  if (tab == nullptr) {
    return std::unexpected(
        ToolError{ToolErrorCode::NoDocument, "Nothing is open. Ask the user to open a recording or a session."});
  }
  if (need == DocumentNeed::Session && !tab->is_session()) {
    return std::unexpected(
        ToolError{ToolErrorCode::InvalidArguments, "The document in view is a single file, not a session."});
  }
  if (need == DocumentNeed::File && tab->is_session()) {
    return std::unexpected(ToolError{ToolErrorCode::InvalidArguments,
                                     "This works on a single file; the document in view is a multitrack session."});
  }
  return tab;
}

}  // namespace sound_app::ai
