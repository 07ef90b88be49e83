#pragma once

// An export's choices, the sheet's or an assistant's, as the request the editor's export runs.

#include "editor/documents/document_jobs.h"
#include "editor/sheets/sheet_requests.h"

namespace sound_app::editor {

// The request of every export, whoever chose it: the format, tags, picture, loudness target and
// switches. The document's markers join it when the destination has been chosen.
ExportRequest export_request_of(const sheets::ExportRequest& chosen);

}  // namespace sound_app::editor
