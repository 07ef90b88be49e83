#pragma once

#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace base::json {

// Finds repeated keys among the members of one object in constant time per key,
// so that an object of n keys is built in O(n) (ordered_map searches its keys one
// by one). Small objects are searched directly; from kDirectLimit members on, a
// hash table of member positions follows the members as they are appended.
//
// Two ways to follow one object, not to be mixed:
// - find() before each append, for builders that replace a value of a known key;
// - add_last() after each append and finish() at the end, for the parser. The key
//   appended last is checked one call late, so that its table memory is fetched
//   while the parser reads the next member: a huge object's table does not fit in
//   the caches.
class KeyIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Forgets the object followed so far; the table keeps its memory for the next one.
  void reset();

  // The position of `key` in `members`, or npos. `members` must be the object this
  // index has followed since reset(), with at most `key` appended since the last
  // find() (look the key up, append it if new).
  std::size_t find(const Members& members, std::string_view key);

  // After appending a member: the position of a member whose key repeats an earlier
  // one (the last member, or the one appended before it), or npos.
  std::size_t add_last(const Members& members);
  // At the end of the object: the position of the last member if it repeats a key, or npos.
  std::size_t finish(const Members& members);

 private:
  static constexpr std::size_t kDirectLimit = 12;

  // A slot holds the 32-bit hash of a key in its upper half and the member's
  // position + 1 in its lower half; 0 is an empty slot. Probing compares hashes
  // first, so other members' keys are rarely touched.
  static std::uint32_t hash_of(std::string_view key);
  static std::uint64_t slot_value(std::uint32_t hash, std::size_t position);
  void follow(const Members& members, std::size_t count);
  std::size_t probe(const Members& members, std::uint32_t hash, std::string_view key) const;
  void insert(std::uint64_t value);
  void place(std::uint64_t value);
  std::size_t resolve_pending(const Members& members);

  std::vector<std::uint64_t> slots_;
  std::size_t followed_ = 0;      // members in the table
  std::uint32_t last_hash_ = 0;   // hash of the key last looked up and not found
  bool pending_ = false;          // add_last(): the member at followed_ waits for its check
};

}  // namespace base::json
