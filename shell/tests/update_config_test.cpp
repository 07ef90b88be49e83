/*
 * Checks the strict base64 decoder, the parser for lists of trusted keys and the configuration
 * built from an update environment. Keys are generated afresh with libsodium and written as list
 * lines by the fixtures, then read back by the code under test. Accepted and refused input sit in
 * the same tables, so the exact error texts are part of what is pinned here.
 */
#include "shell/update/update_config.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/tests/update_fixtures.h"
#include "shell/update/base64.h"

namespace shell::update {
namespace {

using testing::base64_of;
using testing::KeyPair;

// Flattens both results of the parser into one string, so a table row can expect either. A refused
// list gives its error text, and an accepted one gives its ids in list order, such as "ids
// good,good".
std::string outcome(std::string_view key_list) {
  const auto keys = parse_key_list(key_list);
  if (!keys) {
    return keys.error();
  }
  std::string ids;
  for (const TrustedKey& key : *keys) {
    ids += (ids.empty() ? "" : ",") + key.id;
  }
  return "ids " + ids;
}

// Takes two hex digits per byte, first pair first, so "ec" at the front becomes byte 0 with value
// 236. The text must hold at least 64 digits, because substr or stoi throws when it runs out.
std::string key_of_hex(std::string_view hex) {
  std::array<std::uint8_t, 32> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
  }
  return base64_of(bytes);
}

TEST(Base64Test, OnlyTheStrictStandardFormDecodes) {
  // "QR==" carries the same eight bits as "QQ==", but R leaves a 1 in the unused low bits, so it
  // is refused. "-_8=" is the URL-safe spelling of "+/8=" and is refused too.
  const std::pair<std::string_view, std::optional<std::string>> rows[] = {
      {"", std::string()},          {"QQ==", std::string("A")},   {"QUI=", std::string("AB")},
      {"QUJD", std::string("ABC")}, {"QQ", std::nullopt},         {"QR==", std::nullopt},
      {"QUI", std::nullopt},        {"-_8=", std::nullopt},       {"+/8=", std::string("\xfb\xff")},
      {"QU JD", std::nullopt},      {"QUJD\n", std::nullopt},     {"QQ==QQ==", std::nullopt},
  };
  for (const auto& [text, bytes] : rows) {
    const auto decoded = decode_base64(text);
    // Asserting here ends the test on a mismatch, before the code below could dereference an empty
    // result.
    ASSERT_EQ(decoded.has_value(), bytes.has_value()) << text;
    if (bytes) {
      EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *bytes) << text;
    }
  }
}

TEST(UpdateKeysTest, ReadsKeyLinesAndSkipsCommentsAndBlankLines) {
  const KeyPair first;
  const KeyPair second;
  // One list mixes a comment, a blank line, spaces around id and key, and CRLF endings. The id
  // must come back as "first", without its spaces.
  const std::string list = "# release keys\n\n  first  :  " + base64_of(first.public_key) + "  \r\n" +
                           second.key_line("second") + "\r\n";
  const auto keys = parse_key_list(list);
  ASSERT_TRUE(keys.has_value()) << keys.error();
  ASSERT_EQ(keys->size(), 2u);
  EXPECT_EQ((*keys)[0], first.trusted("first"));
  EXPECT_EQ((*keys)[1], second.trusted("second"));
}

TEST(UpdateKeysTest, EachFaultHasItsText) {
  const KeyPair pair;
  const std::string good = pair.key_line("good");
  // The 31 and 33 byte keys sit on either side of the required 32. The rows from identity to
  // y_is_p do decode to 32 bytes, so they get past the length check and fail on the key itself.
  // One bad line refuses the whole list even after a good one, while a repeated id is accepted and
  // kept twice.
  const std::pair<std::string, std::string> rows[] = {
      {"", "no update keys"},
      {"# only a comment\n\n", "no update keys"},
      {good + "\nno colon here", "no colon here is not <key id>:<base64 key>"},
      {"short:" + base64_of(std::string(31, 'a')), "key short is not 32 bytes of base64"},
      {"long:" + base64_of(std::string(33, 'a')), "key long is not 32 bytes of base64"},
      {"text:not base64 at all", "key text is not 32 bytes of base64"},
      {"identity:" + key_of_hex("0100000000000000000000000000000000000000000000000000000000000000"),
       "key identity is not a usable Ed25519 key"},
      {"order2:" + key_of_hex("ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"),
       "key order2 is not a usable Ed25519 key"},
      {"order4:" + key_of_hex("0000000000000000000000000000000000000000000000000000000000000000"),
       "key order4 is not a usable Ed25519 key"},
      {"order4b:" + key_of_hex("0000000000000000000000000000000000000000000000000000000000000080"),
       "key order4b is not a usable Ed25519 key"},
      {"order8:" + key_of_hex("c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac037a"),
       "key order8 is not a usable Ed25519 key"},
      {"y_is_p:" + key_of_hex("edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"),
       "key y_is_p is not a usable Ed25519 key"},
      {good + "\n" + good, "ids good,good"},
  };
  for (const auto& [list, expected] : rows) {
    EXPECT_EQ(outcome(list), expected) << list;
  }
}

TEST(UpdateKeysTest, AConfigurationNeedsAFeedAndAUsableUtf8KeyList) {
  const KeyPair pair;
  // This environment is complete, and each case below copies it and changes one member, so that
  // member alone explains the refusal. The lambdas hold `pair` by reference, so it has to outlive
  // the copies.
  UpdateEnvironment environment = testing::test_environment();
  environment.update_feed = [] { return std::string("https://updates.example/feed.json"); };
  environment.key_list = [&] { return pair.key_line("release"); };
  const auto config = parse_update_keys(environment);
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->feed, "https://updates.example/feed.json");
  EXPECT_EQ(config->keys, std::vector<TrustedKey>{pair.trusted("release")});
  EXPECT_FALSE(config->allow_local_http);

  UpdateEnvironment no_feed = environment;
  no_feed.update_feed = [] { return std::string(); };
  EXPECT_FALSE(parse_update_keys(no_feed).has_value());
  UpdateEnvironment bad_list = environment;
  bad_list.key_list = [&] { return pair.key_line("release") + "\nbroken"; };
  EXPECT_FALSE(parse_update_keys(bad_list).has_value());
  UpdateEnvironment not_utf8 = environment;
  // The stray byte sits in a comment line, which the parser would otherwise skip, so the UTF-8
  // rule must cover the whole text and not just the key lines.
  not_utf8.key_list = [&] { return pair.key_line("release") + "\n# \xff"; };
  EXPECT_FALSE(parse_update_keys(not_utf8).has_value());
}

}  // namespace
}  // namespace shell::update
