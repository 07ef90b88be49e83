#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <optional>
#include <string>

#include "audio/media_cache.h"
#include "audio/open_error.h"
#include "document/history/document_tab.h"
#include "dsp/offline/offline_op.h"
#include "document/history/document_tab.h"
#include "engine/play/recording_take.h"

namespace sound_app::editor::play {

// Where a tab's view stands: its first frame, its zoom and its width.
struct TabScroll {
  double start = 0.0;  // frames
  double frames_per_pixel = 1.0;
  float width = 0.0f;  // pixels
};

// The editor's open documents and window, as the play module reaches them.
class PlayHost {
 public:
  virtual ~PlayHost() = default;
  virtual std::size_t tab_count() const = 0;
  virtual document::DocumentTab& tab(std::size_t index) = 0;
  virtual std::optional<std::size_t> active_index() const = 0;
  // The tab's id, unique while it is open.
  virtual std::uint32_t tab_id(std::size_t index) const = 0;
  // Whether the user answered the question to save the tab by not saving its
  // current document.
  virtual bool given_up(std::size_t index) const = 0;
  // A session tab's decoded media, shared with the playback compile.
  virtual std::shared_ptr<audio::MediaCache> media_cache(std::size_t index) = 0;
  // The noise spectrum the tab has learned, if any.
  virtual std::shared_ptr<const dsp::NoiseProfile> noise_profile(std::size_t index) const = 0;
  virtual TabScroll scroll(std::size_t index) const = 0;
  virtual void set_scroll_start(std::size_t index, double start) = 0;
  virtual std::optional<std::size_t> index_of_tab(std::uint32_t id) const = 0;
  virtual std::optional<std::filesystem::path> file_path(std::size_t index) const = 0;
  // The marker the tab was opened with (255 for none), which a take's new tab inherits.
  virtual std::uint8_t origin_marker(std::size_t index) const = 0;
  // Makes the tab active, finishing a take first, and refreshes the editor.
  virtual void activate_tab(std::size_t index) = 0;
  // Removes the tab; the ones behind it move up and none is active.
  virtual void remove_tab(std::size_t index) = 0;
  // Adds a tab for the document, makes it active and refreshes the editor.
  virtual void open_tab(document::DocumentTab opened, std::uint8_t origin_marker) = 0;
  // Adds the take to the active session as one undo step, or shows why not.
  virtual void place_recorded_take(TakePlacement placement) = 0;
  virtual std::string open_error_message(const audio::OpenError& error) const = 0;
  // The application's display name, for "{app} Recordings".
  virtual std::string app_name() const = 0;
  // A pointer drag runs in the document area.
  virtual bool drag_in_progress() const = 0;
  virtual void redraw() = 0;
};

// The autosave pass of the editor's documents: decides which tabs are due and
// hands their snapshots to the journal writer.
class JournalPass {
 public:
  virtual ~JournalPass() = default;
  virtual void run() = 0;
};

}  // namespace sound_app::editor::play
