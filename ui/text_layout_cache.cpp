/*
 * Keeps laid-out texts in two generations of hash maps. A lookup tries the current one, then the
 * previous one, and moves a hit from there into the current one. When the current map is full it
 * becomes the previous one, and what was left unused in the old previous map is dropped. Lookups
 * use a key that borrows its parts, so a hit copies no strings or runs.
 */
#include "ui/text_layout_cache.h"

#include <functional>
#include <utility>

namespace ui {
namespace {

std::size_t mix(std::size_t seed, std::size_t value) {
  // The result depends on the order of mixing, so a wrap width and a box width that trade places
  // generally hash differently.
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

std::size_t hash_width(std::optional<float> width) { return width ? std::hash<float>()(*width) : 1; }

// The text, font and widths tell texts apart well enough; equality checks the rest.
std::size_t hash_of(std::string_view text, const TextStyle& style, std::optional<float> wrap_width,
                    std::optional<float> box_width) {
  std::size_t h = std::hash<std::string_view>()(text);
  h = mix(h, std::hash<std::string>()(style.family));
  h = mix(h, std::hash<float>()(style.size));
  h = mix(h, std::hash<float>()(style.weight));
  h = mix(h, hash_width(wrap_width));
  return mix(h, hash_width(box_width));
}

bool same_runs(const std::vector<TextRun>& a, const std::vector<TextRun>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].length != b[i].length || a[i].weight != b[i].weight || a[i].color != b[i].color ||
        a[i].background != b[i].background) {
      return false;
    }
  }
  return true;
}

// A style field that affects the layout must be compared here, or a block laid out with its old
// value would be returned.
bool same_style(const TextStyle& a, const TextStyle& b) {
  return a.family == b.family && a.size == b.size && a.line_height == b.line_height && a.weight == b.weight &&
         a.color == b.color && a.align == b.align && a.italic == b.italic && a.white_space == b.white_space &&
         a.overflow == b.overflow;
}

}  // namespace

std::size_t TextLayoutCache::Hash::operator()(const Key& key) const {
  return hash_of(key.text, key.style, key.wrap_width, key.box_width);
}

// Must agree with the overload for stored keys, or a kept text would not be found.
std::size_t TextLayoutCache::Hash::operator()(const TextLayoutKey& key) const {
  return hash_of(key.text, key.style, key.wrap_width, key.box_width);
}

bool TextLayoutCache::Equal::operator()(const Key& a, const Key& b) const {
  return (*this)(TextLayoutKey{a.text, a.runs, a.style, a.wrap_width, a.box_width}, b);
}

bool TextLayoutCache::Equal::operator()(const TextLayoutKey& a, const Key& b) const {
  return a.text == b.text && a.wrap_width == b.wrap_width && a.box_width == b.box_width &&
         same_style(a.style, b.style) && same_runs(a.runs, b.runs);
}

const TextBlock* TextLayoutCache::find(const TextLayoutKey& key) {
  if (auto it = current_.find(key); it != current_.end()) return &it->second;
  auto it = previous_.find(key);
  if (it == previous_.end()) return nullptr;
  // Taken out before `make_room`, which may replace `previous_`. With capacity 2, current {A, B}
  // and previous {C}, finding C leaves current {C} and previous {A, B}.
  auto node = previous_.extract(it);
  make_room();
  return &current_.insert(std::move(node)).position->second;
}

void TextLayoutCache::keep(const TextLayoutKey& key, TextBlock block) {
  make_room();
  current_.emplace(Key{std::string(key.text), key.runs, key.style, key.wrap_width, key.box_width}, std::move(block));
}

void TextLayoutCache::make_room() {
  if (current_.size() < capacity_) return;
  previous_ = std::move(current_);
  // A moved-from map has unspecified contents, so it is emptied explicitly.
  current_.clear();
}

}  // namespace ui
