#pragma once

#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace base::json {

// Finds keys among the members of one object in constant time, so that an object
// of n keys is built in O(n) (ordered_map searches its keys one by one). Small
// objects are searched directly; from kDirectLimit members on, a hash table of
// member positions follows the members as they are appended.
class KeyIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Forgets the object followed so far; the table keeps its memory for the next one.
  void reset();

  // The position of `key` in `members`, or npos. `members` must be the object this
  // index has followed since reset(), possibly with new members appended.
  std::size_t find(const Members& members, std::string_view key);

 private:
  static constexpr std::size_t kDirectLimit = 12;

  void follow(const Members& members);
  void grow();
  void place(std::uint32_t position);

  std::vector<std::uint32_t> slots_;  // member position + 1; 0 is an empty slot
  std::vector<std::size_t> hashes_;   // hash of each member followed
};

}  // namespace base::json
