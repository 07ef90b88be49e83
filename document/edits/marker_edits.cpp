/*
 * Edits the marker list of a document through one path, whether the body is a sound file or a
 * session. Each edit passes a generic function to with_markers_edited, which runs it on a private
 * copy of a file's list or directly on the session's list, then returns the document. Edits that
 * take an index check it against marker_count first, because the list access behind them does not.
 */
#include "document/edits/marker_edits.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <variant>

namespace sound_app::document {
namespace {

using session::Marker;

// A single file's markers edited as a session's list is: a copy of the shared
// vector, which then replaces the file's.
class FileMarkers {
 public:
  // A file without a list starts from an empty one, so adding its first marker needs no special
  // case.
  explicit FileMarkers(const SoundFile& file) {
    if (file.markers) markers_ = *file.markers;
  }
  // These methods carry the names the session's list uses, which lets the same generic edit
  // compile for both.
  Marker& edit(std::size_t i) { return markers_[i]; }
  void push_back(Marker marker) { markers_.push_back(std::move(marker)); }
  void erase(std::size_t i) { markers_.erase(markers_.begin() + static_cast<std::ptrdiff_t>(i)); }
  template <class Less>
  void stable_sort(Less less) {
    std::ranges::stable_sort(markers_, less);
  }
  // The vector is moved out, so this must be the last call on the object.
  void store_in(SoundFile& file) { file.markers = std::make_shared<const std::vector<Marker>>(std::move(markers_)); }

 private:
  std::vector<Marker> markers_;
};

bool starts_before(const Marker& a, const Marker& b) { return a.start < b.start; }

// Runs `edit` on the document's list, whichever kind it is, and stores the result.
template <class Edit>
Document with_markers_edited(Document document, Edit edit) {
  if (auto* file = std::get_if<SoundFile>(&document.body)) {
    FileMarkers markers(*file);
    edit(markers);
    markers.store_in(*file);
  } else {
    edit(std::get<session::Session>(document.body).markers);
  }
  return document;
}

template <class Markers>
std::string first_free_name(const Markers& markers, std::string_view word) {
  // Starting above the count usually hits a free name at once. With three markers, one of them
  // named "Marker 4", the result is "Marker 5". The search ends because a finite list can block
  // only finitely many numbers.
  for (std::uint64_t n = markers.size() + 1;; ++n) {
    std::string name = fmt::format("{} {}", word, n);
    if (std::ranges::none_of(markers, [&](const Marker& marker) { return marker.name == name; })) return name;
  }
}

}  // namespace

std::size_t marker_count(const Document& document) {
  if (const auto* file = std::get_if<SoundFile>(&document.body)) return file->markers ? file->markers->size() : 0;
  return std::get<session::Session>(document.body).markers.size();
}

std::vector<Marker> markers_of(const Document& document) {
  if (const auto* file = std::get_if<SoundFile>(&document.body)) {
    return file->markers ? *file->markers : std::vector<Marker>{};
  }
  const session::Session& session = std::get<session::Session>(document.body);
  return {session.markers.begin(), session.markers.end()};
}

std::string next_marker_name(const std::vector<Marker>& markers, std::string_view word) {
  return first_free_name(markers, word);
}

std::string next_marker_name(const Document& document, std::string_view word) {
  if (const auto* file = std::get_if<SoundFile>(&document.body)) {
    // A lasting empty list lets both branches yield a reference, so the file's markers are not
    // copied just to search their names.
    static const std::vector<Marker> kNone;
    return first_free_name(file->markers ? *file->markers : kNone, word);
  }
  return first_free_name(std::get<session::Session>(document.body).markers, word);
}

Document with_marker_added(Document document, Marker marker) {
  return with_markers_edited(std::move(document), [&](auto& markers) {
    // Sorting keeps the order of equal starts, so the new marker lands after them.
    markers.push_back(std::move(marker));
    markers.stable_sort(starts_before);
  });
}

Document with_marker_renamed(Document document, std::size_t index, std::string name) {
  if (index >= marker_count(document)) return document;
  return with_markers_edited(std::move(document), [&](auto& markers) {
    markers.edit(index).name = std::move(name);
    // Renaming changes no start, but an earlier move may have left the list out of order. The
    // renamed marker can therefore end up at another index.
    markers.stable_sort(starts_before);
  });
}

Document with_marker_deleted(Document document, std::size_t index) {
  if (index >= marker_count(document)) return document;
  return with_markers_edited(std::move(document), [&](auto& markers) {
    // Erasing comes before sorting, since the index refers to the order the caller read.
    markers.erase(index);
    markers.stable_sort(starts_before);
  });
}

Document with_marker_moved(Document document, std::size_t index, std::uint64_t start) {
  if (index >= marker_count(document)) return document;
  return with_markers_edited(std::move(document), [&](auto& markers) { markers.edit(index).start = start; });
}

}  // namespace sound_app::document
