#include "base/json/key_index.h"

#include <algorithm>
#include <functional>

namespace base::json {
namespace {

std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

}  // namespace

void KeyIndex::reset() {
  if (!hashes_.empty()) {
    hashes_.clear();
    slots_.clear();
  }
}

std::size_t KeyIndex::find(const Members& members, std::string_view key) {
  if (members.size() < kDirectLimit) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (members[i].first == key) {
        return i;
      }
    }
    return npos;
  }
  follow(members);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash_of(key) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t entry = slots_[slot];
    if (entry == 0) {
      return npos;
    }
    if (members[entry - 1].first == key) {
      return entry - 1;
    }
  }
}

void KeyIndex::follow(const Members& members) {
  while (hashes_.size() < members.size()) {
    hashes_.push_back(hash_of(members[hashes_.size()].first));
    if (hashes_.size() * 2 > slots_.size()) {
      grow();
    } else {
      place(static_cast<std::uint32_t>(hashes_.size() - 1));
    }
  }
}

void KeyIndex::grow() {
  slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
  for (std::size_t position = 0; position < hashes_.size(); ++position) {
    place(static_cast<std::uint32_t>(position));
  }
}

void KeyIndex::place(std::uint32_t position) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hashes_[position] & mask;
  while (slots_[slot] != 0) {
    slot = (slot + 1) & mask;
  }
  slots_[slot] = position + 1;
}

}  // namespace base::json
