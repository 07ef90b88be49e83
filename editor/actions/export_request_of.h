#pragma once

// The export sheet's choices as the request the editor's export runs.

#include <vector>

#include "editor/documents/document_jobs.h"
#include "editor/sheets/sheet_requests.h"
#include "session/marker.h"

namespace sound_app::editor {

// The sheet's format, tags, picture, loudness target and switches, with the document's markers.
ExportRequest export_request_of(const sheets::ExportRequest& chosen, std::vector<session::Marker> markers);

}  // namespace sound_app::editor
