#pragma once

// A tab runs at most one background job at a time: its `job_label` holds the slot from the job's
// start to its end. Every starter asks here before it takes the slot.

#include <optional>
#include <string>

#include "document/history/document_tab.h"

namespace sound_app::document {

// "Working on {step}…" with the running job's label while the tab's slot is taken; none while it
// is free.
std::optional<std::string> busy_refusal(const DocumentTab& tab);

}  // namespace sound_app::document
