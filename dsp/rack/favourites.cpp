/*
 * Loads the user's favourites from JSON and writes them back without losing what the loader could
 * not take. read_favourites checks the size, parses, then passes the array elements one by one
 * through read_favourite, which validates, cuts to the limits and normalises; a skipped or cut
 * element sets the partial flag. FavouritesFile carries that flag from read to save, where it
 * decides whether the old file is set aside before save_favourites replaces it. So read has to run
 * before the first save: the flag starts out false.
 */
#include "dsp/rack/favourites.h"

#include <string_view>
#include <system_error>

#include <fmt/format.h>
#include <fmt/std.h>

#include "base/atomic_file.h"
#include "base/json/json.h"
#include "base/log.h"
#include "base/read_file_limited.h"
#include "base/set_aside.h"
#include "base/utf8_chars.h"
#include "dsp/rack/unicode_text.h"

namespace sound_app::dsp {
namespace {

namespace json = base::json;

constexpr std::string_view kLogTarget = "sound_app::effects";

// One element of the favourites array, or none when it is to be skipped. `cut` tells
// whether a limit shortened it.
std::optional<Favourite> read_favourite(const json::Value& value, bool& cut) {
  Favourite favourite;
  if (auto read = json::RecordReader("Favourite")
                      .required("name", json::into(favourite.name))
                      .required("items", json::into(favourite.items, read_rack_items))
                      .read(value);
      !read) {
    return std::nullopt;
  }
  // The limit counts characters but the string is cut in bytes, so first_chars gives the byte
  // length of the first 200 characters and no character is split. With 250 two-byte letters the
  // name goes from 500 bytes to 400.
  const std::size_t name_bytes = base::first_chars(favourite.name, kMaxFavouriteNameChars).size();
  if (name_bytes < favourite.name.size()) {
    favourite.name.resize(name_bytes);
    cut = true;
  }
  // Tested after the cut, as a name whose first 200 characters are blank has become blank by then.
  if (is_blank(favourite.name)) return std::nullopt;
  if (favourite.items.size() > kMaxFavouriteItems) {
    favourite.items.resize(kMaxFavouriteItems);
    cut = true;
  }
  // Reading does not apply the value rule, so value counts and ranges are put right here; that
  // does not count as a loss and leaves cut alone.
  for (RackItem& item : favourite.items) item.normalize();
  return favourite;
}

// The elements under "favourites" of a document ({"favourites": […]} or the sequence
// form [[…]]): none when the key is missing, an error when the document is damaged.
json::Result<const json::Array*> favourites_elements(const json::Value& document) {
  // Borrowed from the document, which has to outlive the pointer; it stays null when the key is
  // missing.
  const json::Array* elements = nullptr;
  const auto read_elements = [](const json::Value& value) -> json::Result<const json::Array*> {
    auto array = json::read_array(value);
    if (!array) return std::unexpected(std::move(array.error()));
    return &array->get();
  };
  if (auto read = json::RecordReader("Favourites")
                      .optional("favourites", json::into(elements, read_elements))
                      .read(document);
      !read) {
    return std::unexpected(std::move(read.error()));
  }
  return elements;
}

}  // namespace

FavouritesRead read_favourites(const std::optional<std::filesystem::path>& data_folder) {
  FavouritesRead result;
  if (!data_folder) return result;
  const std::filesystem::path path = *data_folder / kFavouritesFileName;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return result;

  result.partial = true;  // until everything in it has been taken
  // file_size returns the largest possible number on failure, so !error keeps a failed query from
  // passing for a huge file; the limited read below then decides.
  if (std::filesystem::is_regular_file(status) &&
      std::filesystem::file_size(path, error) > kFavouritesFileLimit && !error) {
    result.warning = std::string(kFavouritesTooLarge);
    return result;
  }
  auto bytes = base::read_file_limited(path, kFavouritesFileLimit);
  if (!bytes) {
    if (std::holds_alternative<base::FileLimitError>(bytes.error())) {
      result.warning = std::string(kFavouritesTooLarge);
    }
    return result;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const auto document = json::parse(text);
  if (!document) return result;
  const auto elements = favourites_elements(*document);
  if (!elements) return result;
  // A missing key is no damage, so the next save may replace the file directly.
  if (*elements == nullptr) {
    result.partial = false;
    return result;
  }

  const json::Array& array = **elements;
  bool lost_any = array.size() > kMaxFavourites;
  // Elements past the limit are not looked at, even if earlier ones are skipped: of 503 elements
  // with 2 bad ones among the first 500, 498 are kept and the read is partial.
  const std::size_t taken = std::min(array.size(), kMaxFavourites);
  for (std::size_t i = 0; i < taken; ++i) {
    bool cut = false;
    if (auto favourite = read_favourite(array[i], cut)) {
      result.favourites.push_back(std::move(*favourite));
    } else {
      lost_any = true;
    }
    lost_any = lost_any || cut;
  }
  result.partial = lost_any;
  return result;
}

std::expected<void, base::IoError> save_favourites(const std::filesystem::path& data_folder,
                                                   std::span<const Favourite> list) {
  std::error_code error;
  std::filesystem::create_directories(data_folder, error);
  if (error) return std::unexpected(base::IoError::from_errno(error.value()));

  json::Value favourites = json::Value::array();
  for (const Favourite& favourite : list) {
    if (favourite.preset_id) continue;
    json::Value items = json::Value::array();
    // Copied because the list is read-only here and normalize changes the item.
    for (RackItem item : favourite.items) {
      item.normalize();
      items.push_back(rack_item_to_json(item));
    }
    json::ObjectBuilder object;
    object.set("name", json::Value(favourite.name)).set("items", std::move(items));
    favourites.push_back(object.take());
  }
  json::ObjectBuilder document;
  document.set("favourites", std::move(favourites));
  auto text = json::to_text(document.take(), 2);
  if (!text) {
    return std::unexpected(base::IoError::custom(base::IoErrorKind::Other, text.error().text()));
  }
  return base::replace_file_atomically(
      data_folder / kFavouritesFileName,
      [&](base::File& file) { return file.write_all(*text); }, false);
}

FavouritesFile::FavouritesFile(std::optional<std::filesystem::path> data_folder)
    : data_folder_(std::move(data_folder)) {}

std::vector<Favourite> FavouritesFile::read() {
  FavouritesRead read = read_favourites(data_folder_);
  if (read.warning) ORV_LOG_WARN(kLogTarget, "{}", *read.warning);
  set_aside_before_saving_ = read.partial;
  return std::move(read.favourites);
}

std::expected<void, base::IoError> FavouritesFile::save(std::span<const Favourite> list) {
  if (!data_folder_) {
    return std::unexpected(base::IoError::custom(base::IoErrorKind::NotFound, "no data folder"));
  }
  if (set_aside_before_saving_) {
    const std::filesystem::path file = *data_folder_ / kFavouritesFileName;
    auto aside = base::set_aside(file);
    if (!aside) return std::unexpected(std::move(aside.error()));
    ORV_LOG_WARN(kLogTarget, "the favourites file could not be read whole; it was kept as {}",
                 aside->string());
    // Cleared only once setting aside has worked: a failure returns above with the flag still set,
    // so nothing is written over the old file and the next save tries again.
    set_aside_before_saving_ = false;
  }
  return save_favourites(*data_folder_, list);
}

}  // namespace sound_app::dsp
