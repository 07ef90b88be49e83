/*
 * Detects repeated keys by plain comparison in small objects and through an open-addressing hash
 * table in larger ones. Both find() and add_last() first bring the table up to date with the
 * members, then probe it with the hash kept in last_hash_. Members enter the table strictly in
 * order, so followed_ is both the number of entries and the position of the next one.
 */
#include "base/json/key_index.h"

#include <algorithm>
#include <functional>

namespace base::json {

std::uint32_t KeyIndex::hash_of(std::string_view key) {
  const std::size_t hash = std::hash<std::string_view>{}(key);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::uint64_t KeyIndex::slot_value(std::uint32_t hash, std::size_t position) {
  // Adding 1 keeps an entry for position 0 from looking like an empty slot, even if its hash is 0.
  return static_cast<std::uint64_t>(hash) << 32 | static_cast<std::uint32_t>(position + 1);
}

void KeyIndex::reset() {
  if (followed_ != 0) {
    slots_.clear();
  }
  followed_ = 0;
  pending_ = false;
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
  // A member appended since the last call is the key that call did not find.
  if (followed_ != 0 && members.size() == followed_ + 1) {
    // That key's hash is still in last_hash_, so it need not be computed again.
    insert(slot_value(last_hash_, followed_++));
  }
  follow(members, members.size());
  last_hash_ = hash_of(key);
  return probe(members, last_hash_, key);
}

std::size_t KeyIndex::add_last(const Members& members) {
  const std::size_t last = members.size() - 1;
  if (members.size() <= kDirectLimit) {
    for (std::size_t i = 0; i < last; ++i) {
      if (members[i].first == members[last].first) {
        return last;
      }
    }
    return npos;
  }
  if (const std::size_t repeated = resolve_pending(members); repeated != npos) {
    return repeated;
  }
  // Covers the members that were compared directly while the object was small; after that it finds
  // nothing left to add.
  follow(members, last);
  last_hash_ = hash_of(members[last].first);
  __builtin_prefetch(&slots_[last_hash_ & (slots_.size() - 1)]);
  pending_ = true;
  return npos;
}

std::size_t KeyIndex::finish(const Members& members) { return resolve_pending(members); }

std::size_t KeyIndex::resolve_pending(const Members& members) {
  if (!pending_) {
    return npos;
  }
  pending_ = false;
  // The waiting member is not in the table yet, so a match here is an earlier member and not the
  // key itself.
  const std::size_t position = followed_;
  if (probe(members, last_hash_, members[position].first) != npos) {
    return position;
  }
  insert(slot_value(last_hash_, followed_++));
  return npos;
}

void KeyIndex::follow(const Members& members, std::size_t count) {
  while (followed_ < count) {
    insert(slot_value(hash_of(members[followed_].first), followed_));
    ++followed_;
  }
}

std::size_t KeyIndex::probe(const Members& members, std::uint32_t hash, std::string_view key) const {
  if (slots_.empty()) {
    return npos;
  }
  const std::size_t mask = slots_.size() - 1;
  // Linear probing wraps through the mask, which needs a power-of-two size. It ends because at
  // least half of the slots are empty.
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint64_t entry = slots_[slot];
    if (entry == 0) {
      return npos;
    }
    const std::size_t position = static_cast<std::uint32_t>(entry) - 1;
    if (static_cast<std::uint32_t>(entry >> 32) == hash && members[position].first == key) {
      return position;
    }
  }
}

void KeyIndex::insert(std::uint64_t value) {
  // Keep the table at most half full.
  if ((static_cast<std::uint32_t>(value)) * 2 > slots_.size()) {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), 0);
    for (const std::uint64_t entry : old) {
      if (entry != 0) {
        place(entry);
      }
    }
  }
  place(value);
}

void KeyIndex::place(std::uint64_t value) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = (value >> 32) & mask;
  while (slots_[slot] != 0) {
    slot = (slot + 1) & mask;
  }
  slots_[slot] = value;
}

}  // namespace base::json
