#pragma once

// Effect favourites: named racks. The editor's list starts with the built-in presets,
// then the user's favourites from favourites.json in the data folder.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/io_error.h"
#include "dsp/rack/rack_item.h"

namespace sound_app::dsp {

struct Favourite {
  std::string name;
  std::vector<RackItem> items;
  std::optional<std::string> preset_id;  // set only for a built-in preset; never stored

  friend bool operator==(const Favourite&, const Favourite&) = default;
};

// What the reader takes of favourites.json. The command that adds a favourite checks
// against these, so that nothing it stores is dropped at the next start.
inline constexpr std::uint64_t kFavouritesFileLimit = 1'048'576;
inline constexpr std::size_t kMaxFavourites = 500;
inline constexpr std::size_t kMaxFavouriteNameChars = 200;  // Unicode scalar values
inline constexpr std::size_t kMaxFavouriteItems = 64;

inline constexpr std::string_view kFavouritesFileName = "favourites.json";
inline constexpr std::string_view kFavouritesTooLarge =
    "the favourites file is too large; it was not read";

struct FavouritesRead {
  std::vector<Favourite> favourites;  // the user's, normalised, in file order
  std::optional<std::string> warning;  // the file was too large to read
  // The file exists but not everything in it was taken (too large, unreadable,
  // damaged, a favourite skipped or cut by a limit): saving over it would lose that.
  bool partial = false;
};

// Reads the user favourites of `data_folder`/favourites.json; no folder or no file
// gives none. Never fails: a damaged file, or a damaged favourite, costs only itself.
FavouritesRead read_favourites(const std::optional<std::filesystem::path>& data_folder);

// Writes the user favourites of `list` (those without a preset id), each item
// normalised, two-space indented, replacing the file atomically. Creates the folder.
[[nodiscard]] std::expected<void, base::IoError> save_favourites(
    const std::filesystem::path& data_folder, std::span<const Favourite> list);

// The favourites file of one run: a file that was not read whole is set aside before the
// first save, so that the favourites it holds beyond the list in memory survive.
class FavouritesFile {
 public:
  explicit FavouritesFile(std::optional<std::filesystem::path> data_folder);

  // Reads the user favourites and logs the too-large warning.
  std::vector<Favourite> read();
  // Saves `list`; "no data folder" when there is none.
  [[nodiscard]] std::expected<void, base::IoError> save(std::span<const Favourite> list);

 private:
  std::optional<std::filesystem::path> data_folder_;
  bool set_aside_before_saving_ = false;
};

}  // namespace sound_app::dsp
