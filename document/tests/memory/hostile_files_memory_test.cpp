// Small hostile files opened in a child process under an address-space limit:
// each must be refused with its error value, no exception may escape, and the
// child's peak memory must stay near what the file really holds. (The limit
// cannot be set under AddressSanitizer, so these run in the release tree.)

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zstd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "audio/loaded_audio.h"
#include "audio/tests/peer_fixtures.h"
#include "base/json/parse.h"
#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"
#include "document/document_value.h"
#include "document/session_file/read_container_file.h"
#include "document/session_file/write_session_file.h"
#include "document/tests/raw_zip.h"
#include "document/zip/compress.h"

namespace sound_app::document {
namespace {

using testing::RawEntry;
using testing::RawZip;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// What a child reported, and how far its resident memory grew past what it
// had when it started.
struct ChildOutcome {
  bool finished = false;  // it returned a text, rather than dying
  std::string text;
  std::uint64_t peak_growth = 0;
};

std::uint64_t statm_field(int index) {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t value = 0;
  for (int i = 0; i <= index; ++i) statm >> value;
  return value * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `work` in a child whose address space may grow by `headroom` bytes.
ChildOutcome run_limited(std::uint64_t headroom, const std::function<std::string()>& work) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    const std::uint64_t resident_at_start = statm_field(1);
    const rlimit limit{statm_field(0) + headroom, RLIM_INFINITY};
    ::setrlimit(RLIMIT_AS, &limit);
    std::string text;
    try {
      text = work();
    } catch (...) {
      ::_exit(1);  // an exception left the reader
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const std::uint64_t peak = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    const std::string report = std::to_string(peak > resident_at_start ? peak - resident_at_start : 0) + "\n" + text;
    [[maybe_unused]] const auto written = ::write(pipe_ends[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string report;
  char buffer[4096];
  ssize_t count = 0;
  while ((count = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(count));
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ChildOutcome outcome;
  const std::size_t line_end = report.find('\n');
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line_end == std::string::npos) return outcome;
  outcome.finished = true;
  outcome.peak_growth = std::stoull(report.substr(0, line_end));
  outcome.text = report.substr(line_end + 1);
  return outcome;
}

std::string opened_text(const std::filesystem::path& file) {
  auto verified = read_container_file(file);
  if (!verified) return verified.error().display();
  auto document = document_from_value(verified->data);
  return document ? "opened" : document.error().message();
}

std::filesystem::path write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::vector<std::uint8_t> noise(std::size_t size) {
  std::mt19937 generator(7);
  std::vector<std::uint8_t> bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

// One Zstandard frame of `size` zero bytes, packed from a small buffer.
std::vector<std::uint8_t> zstd_of_zeros(std::uint64_t size) {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  ZSTD_CCtx_setPledgedSrcSize(context, size);
  const std::vector<std::uint8_t> zeros(kMiB, 0);
  std::vector<std::uint8_t> packed;
  std::vector<std::uint8_t> out(ZSTD_CStreamOutSize());
  for (std::uint64_t left = size; left > 0;) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
    left -= piece;
    ZSTD_inBuffer input{zeros.data(), piece, 0};
    std::size_t pending = 1;
    while (input.pos < input.size || (left == 0 && pending != 0)) {
      ZSTD_outBuffer output{out.data(), out.size(), 0};
      pending = ZSTD_compressStream2(context, &output, &input, left == 0 ? ZSTD_e_end : ZSTD_e_continue);
      packed.insert(packed.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(output.pos));
    }
  }
  ZSTD_freeCCtx(context);
  return packed;
}

std::uint32_t crc_of_zeros(std::uint64_t size) {
  const std::vector<std::uint8_t> zeros(kMiB, 0);
  std::uint32_t crc = 0;
  for (std::uint64_t left = size; left > 0; left -= std::min<std::uint64_t>(left, kMiB)) {
    crc = zip::crc32_of(std::span(zeros).first(static_cast<std::size_t>(std::min<std::uint64_t>(left, kMiB))), crc);
  }
  return crc;
}

std::vector<RawEntry> session_entries() {
  return {RawEntry::stored("mimetype", "application/x-suite-sound+zip"),
          RawEntry::deflated("manifest.json", testing::bytes_of(R"({"format":"sound","version":2,"min_reader":2,)"
                                                                R"("app_version":"1.2.1","created":1,"modified":1})")),
          RawEntry::deflated("document.json", testing::bytes_of(R"({"kind":"session","session":{}})"))};
}

const std::string kChunkName = "chunks/" + std::string(64, 'a') + ".f32";

class HostileFileMemory : public ::testing::Test {
 protected:
  base::testing::TempFolder folder_;
};

// One mebibyte chunk named as every block of 1.5e9 frames: legitimate
// (silence is stored so), but only when memory allows.
TEST_F(HostileFileMemory, AChunkReusedForTooMuchAudioDoesNotFitInMemory) {
  const std::uint64_t block_frames = 262'144;
  const std::uint64_t blocks = 5722;  // 1.49999e9 frames, just within the limit
  ContainerData data;
  const StoredChunk zeros{"f32", std::make_shared<const Bytes>(block_frames * sizeof(float), 0)};
  const base::ChunkId id = chunk_id_of(*zeros.bytes);
  data.chunks.emplace(id, zeros);
  std::string ids;
  for (std::uint64_t block = 0; block < blocks; ++block) {
    ids += (block == 0 ? "\"" : ",\"") + base::chunk_id_text(id) + "\"";
  }
  data.document = *base::json::parse(R"({"kind":"file","file":{"sample_rate":48000,"channels":1,"frames":)" +
                                     std::to_string(blocks * block_frames) + R"(,"blocks":[)" + ids + "]}}");
  const auto file = folder_.path() / "bomb.zsound";
  ASSERT_TRUE(write_session_file(file, data, false).has_value());
  ASSERT_LT(std::filesystem::file_size(file), 4096u);

  const ChildOutcome outcome = run_limited(4 * kGiB, [&] { return opened_text(file); });
  ASSERT_TRUE(outcome.finished) << "the reader did not return";
  EXPECT_EQ(outcome.text, "over a limit: does not fit in memory");
  EXPECT_LT(outcome.peak_growth, 64 * kMiB);
}

TEST_F(HostileFileMemory, ContainerEntriesCostOnlyWhatTheirDataHolds) {
  struct Row {
    std::string label;
    std::vector<RawEntry> extra;
    std::string error;
    std::uint64_t peak_bound;
  };
  // Just over a thousandth of 2 GiB, so the packing ratio lets it through.
  const std::vector<std::uint8_t> garbage = noise(2 * kGiB / 1000 + 4096);
  RawEntry declared_big = RawEntry::zstd(kChunkName, {});
  declared_big.data = garbage;
  declared_big.size = 2 * kGiB;
  declared_big.compressed_size = garbage.size();

  // 2 GiB of zeros, packed tight and padded out to the packing ratio.
  const std::string zeros_name = "chunks/" + std::string(64, 'b') + ".f32";
  RawEntry zeros = RawEntry::zstd(zeros_name, {});
  zeros.data = zstd_of_zeros(2 * kGiB);
  zeros.size = 2 * kGiB;
  zeros.crc = crc_of_zeros(2 * kGiB);
  RawEntry padded_zeros = std::move(zeros).padded(2 * kGiB / 1000 + 1 - zeros.data.size());

  // The same a little smaller, so that the two together stay within the total.
  RawEntry declared_below_total = declared_big;
  declared_below_total.size = 2 * kGiB - 4096;

  const std::vector<Row> rows = {
      {"garbage declared as 2 GiB", {declared_big}, "damaged: " + kChunkName + ": Unknown frame descriptor", 64 * kMiB},
      {"padded zeros before a second 2 GiB entry",
       {padded_zeros, declared_below_total},
       "damaged: " + zeros_name + ": data after the end of the compressed stream",
       2 * kGiB + 64 * kMiB},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::vector<RawEntry> entries = session_entries();
    entries.insert(entries.end(), row.extra.begin(), row.extra.end());
    const auto file = write_bytes(folder_.path() / "hostile.zsound", RawZip(std::move(entries)).build());
    ASSERT_LT(std::filesystem::file_size(file), 5 * kMiB);
    const ChildOutcome outcome = run_limited(5 * kGiB, [&] { return opened_text(file); });
    ASSERT_TRUE(outcome.finished) << "the reader did not return";
    EXPECT_EQ(outcome.text, row.error);
    EXPECT_LT(outcome.peak_growth, row.peak_bound);
  }
}

// A FLAC file whose stream header declares 1.4e9 samples but holds one second:
// the reader reserves only what the file can hold and opens what is there.
TEST_F(HostileFileMemory, AFlacDeclaringMoreThanMemoryHoldsOpensWithWhatItHolds) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  const auto file = folder_.path() / "declared.flac";
  ASSERT_TRUE(audio::testing::ffmpeg_make(file, "anullsrc=r=48000:cl=mono:d=1", "-c:a flac"));
  std::fstream flac(file, std::ios::in | std::ios::out | std::ios::binary);
  // STREAMINFO after "fLaC" and its block header: rate, channels and bits in
  // the 28 bits before the 36-bit sample count, at byte 18.
  std::uint8_t packed[8];
  flac.seekg(18);
  flac.read(reinterpret_cast<char*>(packed), sizeof packed);
  std::uint64_t fields = 0;
  for (std::uint8_t byte : packed) fields = fields << 8 | byte;
  fields = (fields & ~((std::uint64_t{1} << 36) - 1)) | 1'400'000'000;
  for (int i = 7; i >= 0; --i, fields >>= 8) packed[i] = static_cast<std::uint8_t>(fields);
  flac.seekp(18);
  flac.write(reinterpret_cast<const char*>(packed), sizeof packed);
  flac.close();

  const ChildOutcome outcome = run_limited(512 * kMiB, [&] {
    auto loaded = audio::load_audio_file(file);
    return loaded ? std::string("opened") : std::string(loaded.error().name());
  });
  ASSERT_TRUE(outcome.finished) << "the loader did not return";
  EXPECT_EQ(outcome.text, "opened");
  EXPECT_LT(outcome.peak_growth, 64 * kMiB);
}

}  // namespace
}  // namespace sound_app::document
