/*
 * Keeps a set of guide ids in memory and mirrors it to a JSON array on disk. Whichever query or
 * mark comes first loads the file through ids(); later calls use the cached set, and a new mark
 * writes the whole set out again. The parser and the text writer are free functions that touch no
 * state of the class.
 */
#include "shell/learn/learned_guides.h"

#include "base/json/parse.h"
#include "base/json/write.h"
#include "base/log.h"
#include "base/read_file_limited.h"
#include "base/state_file.h"

namespace shell::learn {

namespace {

using Ids = std::set<std::string, std::less<>>;

constexpr std::uint64_t kFileLimit = 1024 * 1024;
constexpr std::string_view kFileName = "learned.json";

// No folder, a failed read and a text that does not parse all end as the empty set.
Ids read_learned_file(const std::optional<std::filesystem::path>& data_folder) {
  if (!data_folder) return {};
  const auto bytes = base::read_file_limited(*data_folder / kFileName, kFileLimit);
  if (!bytes) return {};
  return parse_learned_guides(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
      .value_or(Ids{});
}

}  // namespace

LearnedGuides::LearnedGuides(std::optional<std::filesystem::path> data_folder)
    : data_folder_(std::move(data_folder)) {}

const Ids& LearnedGuides::ids() {
  // An unset optional means not yet read, which differs from a set that was read and is empty, so
  // an empty result is not read again.
  if (!ids_) ids_ = read_learned_file(data_folder_);
  return *ids_;
}

bool LearnedGuides::contains(std::string_view id) { return ids().contains(id); }

std::size_t LearnedGuides::count() { return ids().size(); }

void LearnedGuides::mark_read(std::string_view id) {
  // Must come first: the next line dereferences ids_, which is unset until the file has been read.
  ids();
  // emplace reports false for an id already in the set, so a repeated mark ends here without a
  // write.
  if (!ids_->emplace(id).second || !data_folder_) return;
  const std::optional<std::string> text = learned_guides_text(*ids_);
  if (!text) {
    ORV_LOG_WARN("shell::learn", "learned guides: {}", "a guide id is not valid UTF-8");
    return;
  }
  if (auto written = base::write_state_file(*data_folder_ / kFileName, *text); !written) {
    ORV_LOG_WARN("shell::learn", "learned guides: {}", written.error().message());
  }
}

LearnedGuides& learned_guides(ui::App& app) {
  // The fallback set is installed as the global, so later calls find the same set and its marks.
  if (!app.has_global<LearnedGuidesGlobal>() || !app.global<LearnedGuidesGlobal>().guides) {
    app.set_global(LearnedGuidesGlobal{std::make_shared<LearnedGuides>(std::nullopt)});
  }
  return *app.global<LearnedGuidesGlobal>().guides;
}

std::optional<Ids> parse_learned_guides(std::string_view text) {
  const auto value = base::json::parse(text);
  if (!value || !value->is_array()) return std::nullopt;
  Ids ids;
  for (const base::json::Value& element : *value) {
    // One element of another type rejects the whole text: ["a", 1] gives none, not a set holding
    // "a".
    if (!element.is_string()) return std::nullopt;
    ids.insert(element.get<std::string>());
  }
  return ids;
}

std::optional<std::string> learned_guides_text(const Ids& ids) {
  base::json::Value list = base::json::Value::array();
  for (const std::string& id : ids) list.push_back(id);
  auto text = base::json::to_text(list, 2);
  if (!text) return std::nullopt;
  return std::move(*text);
}

}  // namespace shell::learn
