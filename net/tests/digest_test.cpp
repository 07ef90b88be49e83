/*
 * Checks the hexadecimal text of digests and the SHA-256 computation against fixed values, feeding
 * each text both whole and in pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "net/hex_digest.h"
#include "net/sha256.h"

namespace sound_app::net {
namespace {

TEST(HexDigestTest, WritesLowerCaseDigitsHighFirst) {
  Sha256Digest zeros{};
  EXPECT_EQ(hex_digest(zeros), std::string(64, '0'));
  Sha256Digest ab{};
  // The two halves of 0xAB differ, so writing the low digit first would give "ba" and fail.
  ab.fill(0xAB);
  std::string expected;
  for (int i = 0; i < 32; ++i) {
    expected += "ab";
  }
  EXPECT_EQ(hex_digest(ab), expected);
}

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Sha256Test, KnownDigestsInOneOrManyPieces) {
  const std::pair<std::string, std::string> rows[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& [text, digest] : rows) {
    Sha256 whole;
    whole.update(bytes_of(text));
    EXPECT_EQ(hex_digest(whole.finish()), digest) << text.size();
    Sha256 pieces;
    // 4093 is no multiple of SHA-256's 64-byte block, so pieces end inside blocks; the
    // million-byte text takes 245 of them, the last 1308 bytes long.
    for (std::size_t at = 0; at < text.size(); at += 4093) {
      pieces.update(bytes_of(std::string_view(text).substr(at, 4093)));
    }
    EXPECT_EQ(hex_digest(pieces.finish()), digest) << text.size();
    // Nothing is fed between the two finishes, so leftover state from the text would show here.
    EXPECT_EQ(hex_digest(pieces.finish()), rows[0].second) << "starts afresh";
  }
}

}  // namespace
}  // namespace sound_app::net
