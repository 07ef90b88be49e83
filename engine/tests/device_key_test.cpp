/*
 * Holds device_key to fixed 64-bit FNV-1a results, including an identifier with bytes above 127,
 * where a sign-extended char would change the hash.
 */
#include "engine/device_key.h"

#include <gtest/gtest.h>

namespace sound_app::engine {
namespace {

TEST(DeviceKey, IsTheFnv1aHashOfTheIdentifierBytes) {
  struct Row {
    std::string_view id;
    std::uint64_t key;
  };
  const Row rows[] = {
      {"", 0xcbf29ce484222325ull},
      {"a", 0xaf63dc4c8601ec8cull},
      {"foobar", 0x85944171f73967e8ull},
      // Bytes above 127 go in unsigned.
      {"\xc3\xa9", 0x0ac21707b7181e01ull},
  };
  for (const Row& row : rows) EXPECT_EQ(device_key(row.id), row.key) << row.id;
}

}  // namespace
}  // namespace sound_app::engine
