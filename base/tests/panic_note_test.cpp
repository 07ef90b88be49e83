/*
 * Checks the note that a dying process leaves behind. Each death test installs the note and
 * crashes inside a child process, and the parent then reads the file the child wrote. The note
 * holds the version and process id on its first line, the location as scrambled hex on the second
 * and the message after that. The last test calls the scrambling and the note's text directly,
 * without a crash.
 */
#include "base/panic_note.h"

#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "base/testing/file_test_folder.h"

namespace base {
namespace {

// The keystream written out again from its published definition, to decode
// the location of a note independently of scramble_location.
std::string decode_location(std::string_view hex) {
  std::string text;
  std::uint64_t state = 0x5EED0F0A7C4B1E29ULL;
  // Takes two hex digits for each byte. Empty input gives empty text, which is what a note without
  // a location has on its second line.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    auto byte = static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16));
    // The first byte has a fixed mask and leaves the state alone. Each later byte advances the
    // state exactly once, so bytes can only be decoded in order from the start.
    if (i == 0) {
      byte ^= 0xA7;
    } else {
      state ^= state >> 12;
      state ^= state << 25;
      state ^= state >> 27;
      const std::uint64_t output = state * 0x2545F4914F6CDD1DULL;
      // The mask is the top 8 bits of the 64-bit product.
      byte ^= static_cast<std::uint8_t>(output >> 56);
    }
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

std::vector<std::string> note_lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  // A missing file gives no lines, so the size check in the test fails before a line is indexed.
  // The newline that ends the file adds no empty line.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// clang-format off
[[noreturn]] void lose_the_bus() { fatal("the mixer lost its bus"); } constexpr unsigned kLoseTheBusLine = __LINE__;
// clang-format on

// An exception that leaves a thread's body ends the process through terminate.
template <class Payload>
void throw_on_a_thread(Payload payload) {
  // The join does not return: the exception ends the process while this thread waits.
  std::thread([payload] { throw payload; }).join();
}

class PanicNoteTest : public testing::FileTestFolder {
 protected:
  void SetUp() override {
    FileTestFolder::SetUp();
  }
  std::filesystem::path note() const { return path("data") / "last-panic.txt"; }
};

TEST_F(PanicNoteTest, TheNoteHoldsVersionPidScrambledLocationAndMessage) {
  const std::string expected_location = fmt::format("{}:{}", __FILE__, kLoseTheBusLine);
  // The pattern "^$" demands that the child printed nothing to stderr: with the note installed,
  // the message goes to the file alone.
  EXPECT_EXIT(
      {
        install_panic_note(path("data"));
        lose_the_bus();
      },
      ::testing::KilledBySignal(SIGABRT), "^$");
  const std::vector<std::string> lines = note_lines(note());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with("1.2.1 "));
  // The number starts after the six characters of "1.2.1 ", so this offset depends on the length
  // of the version.
  EXPECT_NE(std::stoll(lines[0].substr(6)), ::getpid());  // the child's id, not ours
  EXPECT_TRUE(decode_location(lines[1]).starts_with(expected_location + ":")) << decode_location(lines[1]);
  EXPECT_EQ(lines[1].find(__FILE__), std::string::npos);
  EXPECT_EQ(lines[2], "the mixer lost its bus");
  // The note is readable and writable by its owner alone (0600).
  EXPECT_EQ(std::filesystem::status(note()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(PanicNoteTest, AnUncaughtExceptionWritesItsTextWithoutLocation) {
  EXPECT_EXIT(
      {
        install_panic_note(path("data"));
        throw_on_a_thread(std::runtime_error("loader\nbroke"));
      },
      ::testing::KilledBySignal(SIGABRT), "^$");
  const std::vector<std::string> lines = note_lines(note());
  // The line break in the message is kept, so its two parts make lines three and four, after the
  // empty location line.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "loader");
  EXPECT_EQ(lines[3], "broke");
}

TEST_F(PanicNoteTest, ANonStringPayloadIsNamedAsSuch) {
  EXPECT_EXIT(
      {
        install_panic_note(path("data"));
        throw_on_a_thread(42);
      },
      ::testing::KilledBySignal(SIGABRT), "^$");
  const std::vector<std::string> lines = note_lines(note());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "non-string panic payload");
}

TEST_F(PanicNoteTest, ASecondPanicReplacesTheFirstNote) {
  // The first message is much longer than the second, so bytes left over from it would show as a
  // longer or an extra line.
  EXPECT_EXIT(
      {
        install_panic_note(path("data"));
        fatal("first panic with a long message that the second must not leave behind");
      },
      ::testing::KilledBySignal(SIGABRT), "^$");
  EXPECT_EXIT(
      {
        install_panic_note(path("data"));
        fatal("second");
      },
      ::testing::KilledBySignal(SIGABRT), "^$");
  const std::vector<std::string> lines = note_lines(note());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "second");
}

TEST_F(PanicNoteTest, WithoutTheNoteAFatalErrorIsPrinted) {
  // The other tests install the note in their child processes only, so this process has none and
  // the message goes to stderr with its plain location.
  EXPECT_DEATH(fatal("no note here"), "no note here at .*panic_note_test.cpp:");
  EXPECT_FALSE(std::filesystem::exists(note()));
}

TEST(ScrambleLocationTest, ScramblingTwiceGivesTheTextBackAndNothingForNothing) {
  // Scrambling is an XOR with a fixed sequence of masks, so applying it again restores the text.
  const std::vector<std::uint8_t> once = scramble_location("app/main.cpp:12:5");
  const std::string scrambled(once.begin(), once.end());
  const std::vector<std::uint8_t> twice = scramble_location(scrambled);
  EXPECT_EQ(std::string(twice.begin(), twice.end()), "app/main.cpp:12:5");
  EXPECT_TRUE(scramble_location("").empty());
  EXPECT_EQ(panic_note_text(7, "", "m"), "1.2.1 7\n\nm\n");
}

}  // namespace
}  // namespace base
