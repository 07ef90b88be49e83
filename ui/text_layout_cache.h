#pragma once

// Laid-out texts kept between frames, for a measurer whose widths never change: most texts
// of a frame are laid out again, with the same style and widths, in the next one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/element.h"
#include "ui/style.h"
#include "ui/text_layout.h"

namespace ui {

// What a laid-out text depends on, besides the measurer.
struct TextLayoutKey {
  std::string_view text;
  const std::vector<TextRun>& runs;
  const TextStyle& style;
  std::optional<float> wrap_width;
  std::optional<float> box_width;
};

// Keeps the texts laid out since the cache last filled up, and those of the generation before
// that were used again: a text in use stays, at most `2 × capacity` are held.
class TextLayoutCache {
 public:
  explicit TextLayoutCache(std::size_t capacity) : capacity_(capacity) {}

  // The kept layout, valid until the next call; nothing when the text is not kept.
  const TextBlock* find(const TextLayoutKey& key);
  void keep(const TextLayoutKey& key, TextBlock block);

 private:
  struct Key {
    std::string text;
    std::vector<TextRun> runs;
    TextStyle style;
    std::optional<float> wrap_width;
    std::optional<float> box_width;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const Key& key) const;
    std::size_t operator()(const TextLayoutKey& key) const;
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(const Key& a, const Key& b) const;
    bool operator()(const TextLayoutKey& a, const Key& b) const;
    bool operator()(const Key& a, const TextLayoutKey& b) const { return (*this)(b, a); }
  };
  using Map = std::unordered_map<Key, TextBlock, Hash, Equal>;

  // Starts a new generation when the current one is full.
  void make_room();

  std::size_t capacity_;
  Map current_;
  Map previous_;
};

}  // namespace ui
