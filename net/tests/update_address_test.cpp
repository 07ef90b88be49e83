/*
 * Runs is_allowed_update_address over a table of addresses, once with local HTTP off and once with
 * it on, and gives an address with an embedded NUL a test of its own.
 */
#include "net/update_address.h"

#include <gtest/gtest.h>

#include <string_view>

namespace sound_app::net {
namespace {

struct AddressRow {
  std::string_view address;
  bool without_local_http;
  bool with_local_http;
};

TEST(UpdateAddressTest, AllowsHttpsAndWithTheFlagOnlyTheLoopbackHosts) {
  const AddressRow rows[] = {
      {"https://x", true, true},
      {"https://updates.example/feed.json", true, true},
      {"https://", false, false},
      {"HTTPS://x", false, false},
      {"http://example.com/feed.json", false, false},
      {"http://127.0.0.1:8080/feed", false, true},
      {"http://127.0.0.1/feed", false, true},
      {"http://localhost:8080/feed", false, true},
      {"http://localhost/", false, false},
      {"http://127.0.0.1", false, false},
      {"http://127.0.0.1.evil/", false, false},
      {"http://localhost:1@evil.example/", false, false},
      {"http://127.0.0.1:1@evil.example/", false, false},
      {"https://u@host/", false, false},
      {"https://u:p@host/", false, false},
      {"ftp://x", false, false},
      {"", false, false},
  };
  for (const AddressRow& row : rows) {
    EXPECT_EQ(is_allowed_update_address(false, row.address), row.without_local_http) << row.address;
    EXPECT_EQ(is_allowed_update_address(true, row.address), row.with_local_http) << row.address;
  }
}

TEST(UpdateAddressTest, AnAddressCutShortByANulByteIsRefused) {
  using namespace std::string_view_literals;
  EXPECT_FALSE(is_allowed_update_address(false, "https://host\0@evil/"sv));
}

}  // namespace
}  // namespace sound_app::net
