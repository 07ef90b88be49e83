#pragma once

// The editor of one window: its state, built by editor_initialize.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dsp/rack/favourites.h"
#include "editor/editor_neighbours.h"

namespace sound_app::editor {

// The editor's byte-budgeted cache of tile images. Cleared images wait in
// `pending_release` until the renderer frees them.
struct TileCache {
  using Image = std::shared_ptr<const std::vector<std::uint8_t>>;

  static constexpr std::size_t kDefaultByteLimit = 96u * 1024u * 1024u;

  std::vector<Image> pending_release;
  std::unordered_map<std::uint64_t, Image> entries;
  std::size_t byte_limit = kDefaultByteLimit;
  std::size_t used_bytes = 0;
  std::uint64_t generation = 0;

  void clear();
};

struct Editor {
  EditorOperations* operations = nullptr;
  std::vector<dsp::Favourite> favourites;  // built-in presets first
  std::unique_ptr<dsp::FavouritesFile> favourites_file;
  TileCache tile_cache;
  ui::EntityId job_registry = 0;
  std::chrono::steady_clock::time_point created;
  ui::EntityId start_screen = 0;
  ui::EntityId tour = 0;
  ui::EntityId learn_panel = 0;
  std::vector<ui::Subscription> subscriptions;
  std::vector<std::string> recent_documents;

  // The preferences observers: menus or appearance, then a fresh tile cache and a redraw.
  void rebuild_menus();
  void reapply_appearance();
  // The close guard: closes when every tab is settled, else starts the review.
  bool on_close_request();
};

}  // namespace sound_app::editor
