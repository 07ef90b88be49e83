/*
 * Checks the BLAKE3 code in two ways: against the b3sum command and against itself. Generated
 * inputs are hashed in one call, and the digest is compared with the tool's output and with a
 * hasher fed the same bytes in pieces. The sizes and piece lengths sit on and beside the block and
 * chunk limits, where a hasher that buffers input changes its path.
 */
#include "base/blake3.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/hex_text.h"
#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"

namespace base {
namespace {

// BLAKE3 works on blocks of 64 bytes and chunks of 1024, so the sizes lie just below, on and just
// above these, with one input of a byte over 1 MiB for a deep tree.
constexpr std::size_t kSizes[] = {0,    1,    63,   64,   65,   1023,           1024,
                                  1025, 2048, 2049, 3073, (1 << 20) + 1};

std::vector<std::uint8_t> generated_input(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    // A period of 251 does not divide the chunk length, so neighbouring chunks differ: byte 0 is
    // 0, while byte 1024 is 1024 % 251 = 20. Swapped or repeated chunks therefore change the
    // digest.
    bytes[i] = static_cast<std::uint8_t>(i % 251);
  }
  return bytes;
}

// Returns the digest as b3sum prints it, or an empty string if the command could not be started or
// printed nothing, which then fails the comparison.
std::string b3sum_of(const std::vector<std::uint8_t>& bytes) {
  // Has to live until the command has read the file inside it.
  const testing::TempFolder folder;
  const std::filesystem::path file = folder.write("input", bytes);
  const std::string command = "b3sum --no-names '" + file.string() + "'";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[128];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
      output += buffer;
    }
    ::pclose(pipe);
  }
  // The tool ends its line with a newline, which the hex text to compare with lacks.
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
    output.pop_back();
  }
  return output;
}

TEST(Blake3Test, OneShotDigestMatchesB3sum) {
  ORV_REQUIRE_PEER_TOOL("b3sum");
  for (const std::size_t size : kSizes) {
    const std::vector<std::uint8_t> input = generated_input(size);
    EXPECT_EQ(lower_hex_text(blake3_hash(input)), b3sum_of(input)) << size << " bytes";
  }
}

TEST(Blake3Test, AnySplitOfUpdatesEqualsOneShot) {
  // The fixed seed makes a failing split come up again on the next run.
  std::mt19937 random(7);
  for (const std::size_t size : kSizes) {
    const std::vector<std::uint8_t> input = generated_input(size);
    const Blake3Digest expected = blake3_hash(input);
    const std::span<const std::uint8_t> all(input);

    // Fixed piece lengths around block and chunk boundaries, then random ones.
    std::vector<std::size_t> piece_lengths = {1, 63, 64, 65, 1023, 1024, 1025, 4096};
    for (int i = 0; i < 4; ++i) {
      piece_lengths.push_back(std::uniform_int_distribution<std::size_t>(1, 5000)(random));
    }
    for (const std::size_t piece : piece_lengths) {
      Blake3Hasher hasher;
      // For size 0 the loop never runs, so a hasher without any update must give the digest of
      // empty input.
      for (std::size_t at = 0; at < size; at += piece) {
        // The last piece is cut to what is left: 65 bytes in pieces of 64 become 64 and 1.
        hasher.update(all.subspan(at, std::min(piece, size - at)));
      }
      EXPECT_EQ(hasher.finalize(), expected) << size << " bytes in pieces of " << piece;
    }

    // Random cut points, empty updates included.
    Blake3Hasher hasher;
    std::size_t at = 0;
    while (at < size) {
      // A draw of 0 gives an empty update and leaves the position where it is, so the loop just
      // draws again.
      const std::size_t piece =
          std::min(size - at, std::uniform_int_distribution<std::size_t>(0, 3000)(random));
      hasher.update(all.subspan(at, piece));
      at += piece;
    }
    EXPECT_EQ(hasher.finalize(), expected) << size << " bytes in random pieces";
  }
}

TEST(Blake3Test, FinalizeDoesNotEndTheHasher) {
  const std::vector<std::uint8_t> input = generated_input(3000);
  Blake3Hasher hasher;
  hasher.update(std::span(input).first(1000));
  // 1000 bytes end inside the first chunk, so finalize() must work on a partly filled state and
  // leave it fit for more input.
  EXPECT_EQ(hasher.finalize(), blake3_hash(std::span(input).first(1000)));
  hasher.update(std::span(input).subspan(1000));
  EXPECT_EQ(hasher.finalize(), blake3_hash(input));
}

TEST(Blake3Test, TextAndByteUpdatesAgree) {
  Blake3Hasher text;
  text.update(std::string_view("abc"));
  const std::uint8_t bytes[] = {'a', 'b', 'c'};
  EXPECT_EQ(text.finalize(), blake3_hash(bytes));
  // The digest of empty input is written out, so this check needs no b3sum.
  EXPECT_EQ(lower_hex_text(blake3_hash({})),
            "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
}

}  // namespace
}  // namespace base
