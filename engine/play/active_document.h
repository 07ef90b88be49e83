#pragma once

// What the play operations ask of the active document and its view.

#include <cstddef>
#include <cstdint>

#include "document/history/document_tab.h"
#include "engine/play/play_host.h"
#include "engine/play/play_state.h"

namespace sound_app::editor::play {

// A single file's first channel's length, or a session's latest clip end.
std::uint64_t document_length(const document::DocumentTab& tab);

const document::SoundFile* sound_file_of(const document::DocumentTab& tab);

// Whether the player's source plays the active tab's own document, not a
// preview of a rack or of another tab.
bool source_is_active_document(const PlayState& state, PlayHost& host);

// Scrolls the tab's view so that frame `shown` lies in it, when it lies left of
// the view or past 95 % of it: a tenth of the view before it, but no further
// than half a view before the document's end.
void scroll_to_show(PlayHost& host, std::size_t index, double shown);

// Sends Stop and, once it went out, pumps; a refused stop is dropped.
void stop_transport(Player& player);

}  // namespace sound_app::editor::play
