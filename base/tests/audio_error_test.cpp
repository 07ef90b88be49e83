/*
 * Pins down what an AudioError value reports: its kind number, its message, the payload it carries
 * and its equality. Errors are built through the named factories or converted from an IoError,
 * then read back through the accessors and fmt. An I/O error keeps its details in a nested
 * IoError, while text kinds carry a string. Both accessors have a defined answer for a kind that
 * lacks the payload: nullopt for the text and a null pointer for the I/O error.
 */
#include "base/audio_error.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace base {
namespace {

// One row of the table below, where tag is the numeric value that kind() must have.
struct VariantCase {
  AudioError error;
  int tag;
  const char* message;
};

TEST(AudioErrorTest, EveryVariantHasItsTagAndMessage) {
  // The first row starts from an IoError and relies on its implicit conversion to AudioError. The
  // tags are written as plain numbers, so reordering the Kind enumerators fails here.
  const std::vector<VariantCase> cases = {
      {IoError::unexpected_eof(), 0, "file error: failed to fill whole buffer"},
      {AudioError::unsupported_format("not a WAV file"), 1,
       "not a supported audio format: not a WAV file"},
      {AudioError::damaged("no data chunk"), 2, "damaged audio data: no data chunk"},
      {AudioError::over_limit("too much audio to hold in memory"), 3,
       "over a limit: too much audio to hold in memory"},
      {AudioError::codec_unavailable("opus"), 4, "codec not available: opus"},
      {AudioError::invalid_request("stretch out of range"), 5,
       "invalid request: stretch out of range"},
      {AudioError::device("the audio thread is not keeping up"), 6,
       "audio device: the audio thread is not keeping up"},
      {AudioError::no_device(), 7, "no audio device"},
      {AudioError::microphone_denied(), 8, "access to the microphone was not allowed"},
      {AudioError::encoder("bad frame"), 9, "encoder: bad frame"},
      {AudioError::cancelled(), 10, "cancelled"},
  };
  for (const VariantCase& c : cases) {
    EXPECT_EQ(static_cast<int>(c.error.kind()), c.tag) << c.message;
    EXPECT_EQ(c.error.message(), c.message);
    EXPECT_EQ(fmt::format("{}", c.error), c.message);
  }
}

TEST(AudioErrorTest, EmptyPayloadKeepsTheTrailingBlank) {
  // The prefix is kept whole even without a detail, so the message ends in a colon and a blank.
  EXPECT_EQ(AudioError::invalid_request("").message(), "invalid request: ");
  EXPECT_EQ(AudioError::damaged("").message(), "damaged audio data: ");
}

TEST(AudioErrorTest, OsErrorPrintsSystemTextAndNumber) {
  const AudioError error = IoError::from_errno(ENOENT);
  EXPECT_EQ(error.kind(), AudioError::Kind::Io);
  // The number in brackets is the errno value, and ENOENT is 2.
  EXPECT_EQ(error.message(), "file error: No such file or directory (os error 2)");
  ASSERT_NE(error.io_error(), nullptr);
  EXPECT_EQ(error.io_error()->os_code(), ENOENT);
  EXPECT_EQ(error.io_error()->kind(), IoErrorKind::NotFound);
}

TEST(AudioErrorTest, CarriedTextOnlyForTextVariants) {
  EXPECT_EQ(AudioError::encoder("x").text(), "x");
  // An empty text is still a carried text, which differs from the nullopt of a kind that has none.
  EXPECT_EQ(AudioError::device("").text(), "");
  EXPECT_EQ(AudioError::no_device().text(), std::nullopt);
  EXPECT_EQ(AudioError::cancelled().io_error(), nullptr);
  // A custom I/O error has a kind and a text but no system error number, so os_code() is empty.
  const AudioError io = IoError::custom(IoErrorKind::WriteZero, "failed to write the buffered data");
  EXPECT_EQ(io.text(), std::nullopt);
  ASSERT_NE(io.io_error(), nullptr);
  EXPECT_EQ(io.io_error()->kind(), IoErrorKind::WriteZero);
  EXPECT_EQ(io.io_error()->os_code(), std::nullopt);
  EXPECT_EQ(io.message(), "file error: failed to write the buffered data");
}

TEST(AudioErrorTest, EqualityComparesKindAndPayload) {
  EXPECT_EQ(AudioError::damaged("a"), AudioError::damaged("a"));
  // The texts are equal here, so only the kind can tell the two apart.
  EXPECT_NE(AudioError::damaged("a"), AudioError::encoder("a"));
  // Both are of kind Io and differ in the nested error alone.
  EXPECT_NE(AudioError(IoError::from_errno(EIO)), AudioError(IoError::from_errno(ENOSPC)));
}

}  // namespace
}  // namespace base
