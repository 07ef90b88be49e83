#pragma once

// The marker edits of either kind of document: a single file's marker list
// beside its samples, or a session's. Each takes a copy of the current
// document and gives back the document to commit; the lists are copied on
// write, so earlier steps keep theirs, and a single file's samples stay shared.
// An index past the end of the list (a list that changed since the caller
// read it) changes nothing. Whether the result may be kept (a list within its
// limit) is the commit's reopen check, as for every edit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "session/marker.h"

namespace sound_app::document {

// The number of markers in the document's list.
std::size_t marker_count(const Document& document);

// A copy of the document's marker list, each marker whole.
std::vector<session::Marker> markers_of(const Document& document);

// "{word} {n}" with the first n from the marker count + 1 that no marker has.
std::string next_marker_name(const std::vector<session::Marker>& markers, std::string_view word);
std::string next_marker_name(const Document& document, std::string_view word);

// Adds `marker` after every marker that starts at or before it. This and the
// rename and delete below leave the list in start order, equal starts in the
// order they had.
[[nodiscard]] Document with_marker_added(Document document, session::Marker marker);

// Gives the marker at `index` a new name; its note, start and length stay.
[[nodiscard]] Document with_marker_renamed(Document document, std::size_t index, std::string name);

// Removes the marker at `index`.
[[nodiscard]] Document with_marker_deleted(Document document, std::size_t index);

// Sets the start of the marker at `index`, its other fields kept. The list is
// not put back in start order, so a drag keeps holding its marker by index.
[[nodiscard]] Document with_marker_moved(Document document, std::size_t index, std::uint64_t start);

}  // namespace sound_app::document
