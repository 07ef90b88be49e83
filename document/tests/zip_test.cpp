/*
 * Writes archives with ZipWriter, reads them back with ZipReader, and checks the bytes in between
 * by hand and with outside programs. OffsetSink holds the output in memory and can claim a start
 * far into a file, so offsets past 4 GiB are reached without writing that much. Well-formed
 * entries come from sample_entries; odd and broken archives come from RawZip, changed field by
 * field. ZipTest saves an archive, opens it, then locates and unpacks the entries in order, and
 * the first refusal ends the walk as a message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdlib>
#include <random>

#include "base/testing/file_test_folder.h"
#include "base/testing/peer_tool.h"
#include "document/tests/raw_zip.h"
#include "document/zip/little_endian.h"
#include "document/zip/zip_reader.h"
#include "document/zip/zip_writer.h"

namespace sound_app::document::zip {
namespace {

using testing::bytes_of;
using testing::RawEntry;
using testing::RawZip;

// Keeps what is written, claiming to start at `start` in the archive.
class OffsetSink final : public base::ByteSink {
 public:
  // The start shifts only the reported position; bytes_ still begins at index 0, so a test
  // subtracts the start from an offset read out of the archive before indexing.
  explicit OffsetSink(std::uint64_t start = 0) : start_(start) {}
  std::expected<void, base::IoError> write(std::span<const std::uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return {};
  }
  std::uint64_t position() const override { return start_ + bytes_.size(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::uint64_t start_;
  std::vector<std::uint8_t> bytes_;
};

// The seed fixes the bytes, as mt19937 gives the same sequence on every platform. Seven values
// carry about 2.8 bits a byte, so 300000 bytes can shrink to roughly 105000, well under the half
// that the round-trip test demands.
std::vector<std::uint8_t> noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& byte : bytes) {
    byte = static_cast<std::uint8_t>(random() % 7);  // compressible, not trivially
  }
  return bytes;
}

struct Written {
  std::string name;
  std::vector<std::uint8_t> data;
  Method method;
};

// Other tests rely on this order: the version table of the header test, index 3 in the round trip
// and the list in the Python script. The two empty entries try Deflate and Zstd on no input.
std::vector<Written> sample_entries() {
  return {{"mimetype", bytes_of("application/x-suite-sound+zip"), Method::Stored},
          {"notes.txt", bytes_of(std::string(1000, 'a')), Method::Deflate},
          {"empty", {}, Method::Deflate},
          {"chunks/block", noise(300000, 1), Method::Zstd},
          {"empty.zst", {}, Method::Zstd}};
}

// finish() has to follow the last add, as the directory at the end lists the entries before it,
// and has to precede the copy of the bytes.
std::vector<std::uint8_t> archive_of(const std::vector<Written>& entries, std::uint64_t start = 0) {
  OffsetSink sink(start);
  ZipWriter writer(sink);
  for (const Written& entry : entries) {
    EXPECT_TRUE(writer.add(entry.name, entry.data, entry.method).has_value());
  }
  EXPECT_TRUE(writer.finish().has_value());
  return sink.bytes();
}

class ZipTest : public base::testing::FileTestFolder {
 protected:
  std::filesystem::path save(const std::vector<std::uint8_t>& bytes, const std::string& name = "a.zip") {
    const std::filesystem::path file = path(name);
    write_text(file, std::string(bytes.begin(), bytes.end()));
    return file;
  }

  static std::expected<ZipReader, ZipOpenError> open(const std::filesystem::path& file) {
    auto opened = base::File::open_for_reading(file);
    EXPECT_TRUE(opened.has_value());
    return ZipReader::open(std::move(*opened), 1'000'000);
  }

  // Locates and unpacks every entry; the first refusal's message, or the contents.
  static std::expected<std::vector<std::vector<std::uint8_t>>, std::string> read_all(ZipReader& reader) {
    std::vector<std::vector<std::uint8_t>> contents;
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
      auto data = reader.locate(i);
      if (!data) {
        return std::unexpected(data.error().message);
      }
      std::vector<std::uint8_t> out;
      auto unpacked = reader.unpack(i, *data, reader.entries()[i].size, out);
      if (!unpacked) {
        return std::unexpected(reader.entries()[i].name + ": " + unpacked.error().message);
      }
      // Catches contents that run past the stated size, contents that end short of it, and a
      // reported size that differs from the bytes delivered.
      if (unpacked->longer || unpacked->size != reader.entries()[i].size || out.size() != unpacked->size) {
        return std::unexpected(reader.entries()[i].name + " has another size");
      }
      contents.push_back(std::move(out));
    }
    return contents;
  }

  // The "open: " prefix separates a refusal of the whole archive from one of an entry, and the
  // refusal table matches on it.
  std::expected<std::vector<std::vector<std::uint8_t>>, std::string> read_raw(const RawZip& zip) {
    auto reader = open(save(zip.build()));
    if (!reader) {
      return std::unexpected("open: " + reader.error().message);
    }
    return read_all(*reader);
  }

  // Gives the raw status of std::system, which is not a plain exit code on every platform; compare
  // it with 0 alone.
  static int run(const std::string& command) { return std::system(command.c_str()); }
};

TEST_F(ZipTest, WrittenEntriesReadBackInOrderWithTheirMethods) {
  const auto entries = sample_entries();
  auto reader = open(save(archive_of(entries)));
  ASSERT_TRUE(reader.has_value()) << reader.error().message;
  ASSERT_EQ(reader->entries().size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(reader->entries()[i].name, entries[i].name);
    EXPECT_EQ(reader->entries()[i].method, static_cast<std::uint16_t>(entries[i].method));
    EXPECT_EQ(reader->entries()[i].size, entries[i].data.size());
  }
  auto contents = read_all(*reader);
  ASSERT_TRUE(contents.has_value()) << contents.error();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ((*contents)[i], entries[i].data) << entries[i].name;
  }
  EXPECT_LT(reader->entries()[3].compressed_size, 300000u / 2);
}

TEST_F(ZipTest, HeadersCarryTheFixedDateModeAndVersionsAndNoExtraFields) {
  const auto bytes = archive_of(sample_entries());
  // Walk the local headers.
  const std::uint16_t versions[] = {10, 20, 20, 63, 63};
  std::size_t at = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    ASSERT_EQ(get_u32(bytes, at), kLocalHeaderSignature);
    // The version needed goes with the method, 10 for stored, 20 for Deflate and 63 for Zstd, and
    // stays so for the empty entries.
    EXPECT_EQ(get_u16(bytes, at + 4), versions[i]);
    EXPECT_EQ(get_u16(bytes, at + 6), 0);      // no flags, no data descriptor
    EXPECT_EQ(get_u16(bytes, at + 10), 0);     // time
    // 0x21 is month 1 in bits 5 to 8 and day 1 in bits 0 to 4, with year 0 counted from 1980. That
    // is the 1 January 1980 the Python script expects.
    EXPECT_EQ(get_u16(bytes, at + 12), 0x21);  // date
    EXPECT_EQ(get_u16(bytes, at + 28), 0);     // extra
    // Steps over the 30 fixed bytes, the name and the compressed data; the extra field is left out
    // as it was just checked to be 0. For mimetype that is 30 + 8 + 29 = 67.
    at += 30 + get_u16(bytes, at + 26) + get_u32(bytes, at + 18);
  }
  EXPECT_EQ(get_u32(bytes, 18), 29u);  // mimetype, stored, 29 bytes
  for (std::size_t i = 0; i < 5; ++i) {
    ASSERT_EQ(get_u32(bytes, at), kCentralHeaderSignature);
    EXPECT_EQ(get_u16(bytes, at + 4) >> 8, 3);  // made on Unix
    EXPECT_EQ(get_u16(bytes, at + 6), versions[i]);
    EXPECT_EQ(get_u16(bytes, at + 30), 0);  // extra
    EXPECT_EQ(get_u16(bytes, at + 32), 0);  // comment
    EXPECT_EQ(get_u32(bytes, at + 38), 0100644u << 16);
    at += 46 + get_u16(bytes, at + 28);
  }
  ASSERT_EQ(get_u32(bytes, at), kEndSignature);  // classic: no zip64 end record before it
  EXPECT_EQ(get_u16(bytes, at + 20), 0);
  EXPECT_EQ(at + 22, bytes.size());
}

TEST_F(ZipTest, NamesWithBytesAboveAsciiGetTheUtf8Flag) {
  const auto bytes = archive_of({{"caf\xc3\xa9", bytes_of("x"), Method::Stored}, {"cafe", {}, Method::Stored}});
  EXPECT_EQ(get_u16(bytes, 6), kFlagUtf8Name);
  // The first entry takes 30 fixed bytes, 5 name bytes, since its last letter needs two, and 1
  // data byte. The second header thus starts at 36, with its flags 6 further on, and a plain ASCII
  // name leaves them clear.
  EXPECT_EQ(get_u16(bytes, 30 + 5 + 1 + 6), 0);
}

// Finds the end record and, before it, the zip64 locator when there is one.
struct Ends {
  std::size_t end = 0;
  std::optional<std::size_t> locator;
};
// Needs an archive of at least 22 bytes with no comment, as the end record is then exactly the
// last 22. A zip64 locator is 20 bytes and sits directly before it, so its signature is looked for
// there alone.
Ends ends_of(const std::vector<std::uint8_t>& bytes) {
  Ends ends{bytes.size() - 22, std::nullopt};
  if (ends.end >= 20 && get_u32(bytes, ends.end - 20) == kZip64LocatorSignature) {
    ends.locator = ends.end - 20;
  }
  return ends;
}

TEST_F(ZipTest, OffsetsPastFourGibibytesSwitchToZip64RecordsOnlyThen) {
  constexpr std::uint64_t kStart = 0x1'0000'0010;
  const auto bytes = archive_of({{"a", bytes_of("hello"), Method::Stored}}, kStart);
  const Ends ends = ends_of(bytes);
  ASSERT_EQ(get_u32(bytes, ends.end), kEndSignature);
  ASSERT_TRUE(ends.locator.has_value());
  EXPECT_EQ(get_u32(bytes, ends.end + 16), kMax32);  // directory offset in zip64 only
  // The locator holds the record's position in the claimed file; taking kStart off turns it into
  // an index into bytes.
  const std::uint64_t record = get_u64(bytes, *ends.locator + 8) - kStart;
  ASSERT_EQ(get_u32(bytes, record), kZip64EndSignature);
  EXPECT_EQ(get_u64(bytes, record + 32), 1u);
  const std::uint64_t directory = get_u64(bytes, record + 48) - kStart;
  ASSERT_EQ(get_u32(bytes, directory), kCentralHeaderSignature);
  EXPECT_EQ(get_u16(bytes, directory + 6), 45);
  EXPECT_EQ(get_u32(bytes, directory + 20), 5u);   // sizes fit: kept classic
  EXPECT_EQ(get_u32(bytes, directory + 42), kMax32);
  // 12 is a 2-byte tag, a 2-byte length and the 8-byte offset. The length read below is 8 because
  // it does not count the first four bytes.
  ASSERT_EQ(get_u16(bytes, directory + 30), 12);   // one zip64 field with the offset alone
  EXPECT_EQ(get_u16(bytes, directory + 46 + 1), kZip64ExtraTag);
  EXPECT_EQ(get_u16(bytes, directory + 46 + 3), 8);
  EXPECT_EQ(get_u64(bytes, directory + 46 + 5), kStart);

  // The local header lies at kMax32 - 100 and the directory 30 + 1 + 5 bytes further, at kMax32 -
  // 64. Both offsets are under kMax32, so the archive stays classic although its last bytes lie
  // past that value.
  const auto classic = archive_of({{"a", bytes_of("hello"), Method::Stored}}, kMax32 - 100);
  EXPECT_FALSE(ends_of(classic).locator.has_value());
}

TEST_F(ZipTest, SixtyFiveThousandFiveHundredThirtySixEntriesRoundTripThroughZip64) {
  OffsetSink sink;
  ZipWriter writer(sink);
  // The classic entry count has 16 bits, and its top value 65535 marks a count kept in zip64;
  // 65536 would wrap to 0.
  for (int i = 0; i < 65536; ++i) {
    ASSERT_TRUE(writer.add(fmt::format("e/{}", i), std::string_view(), Method::Stored).has_value());
  }
  ASSERT_TRUE(writer.finish().has_value());
  EXPECT_TRUE(ends_of(sink.bytes()).locator.has_value());
  const auto file = save(sink.bytes());
  auto reader = open(file);
  ASSERT_TRUE(reader.has_value()) << reader.error().message;
  ASSERT_EQ(reader->entries().size(), 65536u);
  EXPECT_EQ(reader->entries().back().name, "e/65535");
  ASSERT_TRUE(read_all(*reader).has_value());

  ORV_REQUIRE_PEER_TOOL("python3");
  EXPECT_EQ(run("python3 -c 'import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                "sys.exit(0 if len(z.infolist()) == 65536 and z.testzip() is None else 1)' " +
                file.string()),
            0);
}

TEST_F(ZipTest, PythonZipfileListsNamesMethodsSizesAndModesAndChecksTheCrcs) {
  ORV_REQUIRE_PEER_TOOL("python3");
  ORV_REQUIRE_PEER_TOOL("zstd");
  const auto entries = sample_entries();
  const auto file = save(archive_of(entries));
  // The expected list repeats the names, methods and sizes of sample_entries, so the two change
  // together. Entries of method 93 are not read through zipfile: their data is cut out of the
  // file, its start worked out from the local header's own name and extra lengths, and piped
  // through the zstd program. A failed assert ends Python with a non-zero status.
  const std::string script = R"(
import subprocess, sys, zipfile, zlib
z = zipfile.ZipFile(sys.argv[1])
want = [("mimetype", 0, 29), ("notes.txt", 8, 1000), ("empty", 8, 0), ("chunks/block", 93, 300000), ("empty.zst", 93, 0)]
got = [(i.filename, i.compress_type, i.file_size) for i in z.infolist()]
assert got == want, got
raw = open(sys.argv[1], "rb").read()
for i in z.infolist():
    assert i.external_attr >> 16 == 0o100644, i.external_attr
    assert i.date_time == (1980, 1, 1, 0, 0, 0), i.date_time
    if i.compress_type != 93:
        assert zlib.crc32(z.read(i)) == i.CRC, i.filename
        continue
    at = i.header_offset
    name_length = int.from_bytes(raw[at + 26:at + 28], "little")
    extra_length = int.from_bytes(raw[at + 28:at + 30], "little")
    start = at + 30 + name_length + extra_length
    plain = subprocess.run(["zstd", "-d", "-c"], input=raw[start:start + i.compress_size],
                           stdout=subprocess.PIPE, check=True).stdout
    assert len(plain) == i.file_size and zlib.crc32(plain) == i.CRC, i.filename
)";
  write_text(path("check.py"), script);
  EXPECT_EQ(run("python3 " + path("check.py").string() + " " + file.string()), 0);
}

TEST_F(ZipTest, InfoZipTestsStoredAndDeflateEntriesAndSkipsOnlyZstd) {
  ORV_REQUIRE_PEER_TOOL("unzip");
  ORV_REQUIRE_PEER_TOOL("zipinfo");
  const auto file = save(archive_of(sample_entries()));
  const auto listing = path("zipinfo.txt");
  ASSERT_EQ(run("zipinfo -l " + file.string() + " > " + listing.string()), 0);
  const std::string text = read_text(listing);
  EXPECT_THAT(text, ::testing::HasSubstr("-rw-r--r--"));
  EXPECT_THAT(text, ::testing::HasSubstr(" unx "));
  EXPECT_THAT(text, ::testing::HasSubstr("80-Jan-01 00:00 mimetype"));
  EXPECT_THAT(text, ::testing::HasSubstr(" stor "));
  EXPECT_THAT(text, ::testing::HasSubstr(" defN "));
  EXPECT_THAT(text, ::testing::HasSubstr(" u093 "));

  const auto tested = path("unzip.txt");
  // The status is not looked at, since unzip gives a non-zero one when it skips a method it cannot
  // read; the report decides. 2>&1 comes after the file name so that both streams land in it.
  run("unzip -t " + file.string() + " > " + tested.string() + " 2>&1");
  const std::string report = read_text(tested);
  EXPECT_THAT(report, ::testing::HasSubstr("testing: mimetype                 OK"));
  EXPECT_THAT(report, ::testing::HasSubstr("testing: notes.txt                OK"));
  EXPECT_THAT(report, ::testing::HasSubstr("testing: empty                    OK"));
  EXPECT_THAT(report, ::testing::HasSubstr("skipping: chunks/block"));
  EXPECT_THAT(report, ::testing::HasSubstr("skipping: empty.zst"));
  EXPECT_THAT(report, ::testing::HasSubstr("No errors detected"));
  EXPECT_THAT(report, ::testing::HasSubstr("2 files skipped"));
}

TEST_F(ZipTest, ExtraFieldsAndCommentsAreSkipped) {
  RawEntry entry = RawEntry::deflated("a.txt", bytes_of("some text some text"));
  // A 2-byte tag, a length of 5 and its 5 bytes make 9 in all, against 4 in the directory. The
  // data begins at 30 + 5 + 9 = 44; the directory's 4 would give 39, so the local header's own
  // length has to be used.
  entry.local_extra = {0x55, 0x54, 5, 0, 1, 2, 3, 4, 5};  // extended timestamp
  entry.central_extra = {0x75, 0x78, 0, 0};
  entry.comment = "a comment";
  RawZip zip{{entry}};
  zip.comment = "archive comment";
  auto contents = read_raw(zip);
  ASSERT_TRUE(contents.has_value()) << contents.error();
  EXPECT_EQ((*contents)[0], bytes_of("some text some text"));
}

TEST_F(ZipTest, Zip64SizesAndOffsetsInTheDirectoryAreRead) {
  RawEntry entry = RawEntry::stored("a", "abc");
  entry.zip64 = true;
  // The zip64 entry comes second so that its offset is 30 + 5 + 1 = 36 and not 0; an offset that
  // got lost would show.
  RawZip zip{{RawEntry::stored("first", "1"), entry}};
  zip.zip64_end = true;
  auto contents = read_raw(zip);
  ASSERT_TRUE(contents.has_value()) << contents.error();
  EXPECT_EQ((*contents)[1], bytes_of("abc"));
}

struct Refusal {
  std::string label;
  std::function<void(RawZip&)> change;
  std::string message;  // of open() when it starts with "open: ", else of the entry
};

class ZipRefusalTest : public ZipTest, public ::testing::WithParamInterface<Refusal> {};

// mimetype takes 30 + 8 + 1 = 39 bytes, so b.txt's header starts at 39. The cases that state sizes
// or cut bytes build on this layout.
RawZip two_entries() {
  return RawZip{{RawEntry::stored("mimetype", "x"), RawEntry::deflated("b.txt", bytes_of("bbbbbbbbbbbbbbbbbb"))}};
}

TEST_P(ZipRefusalTest, RefusesWithItsMessage) {
  RawZip zip = two_entries();
  GetParam().change(zip);
  auto result = read_raw(zip);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ZipRefusalTest,
    ::testing::Values(
        Refusal{"BadLocalSignature", [](RawZip& z) { z.entries[1].local_signature = 0x04034b51; },
                "b.txt: bad local header signature"},
        Refusal{"LocalNameDiffers", [](RawZip& z) { z.entries[1].local_name = "c.txt"; },
                "b.txt: the local header names c.txt"},
        Refusal{"LocalMethodDiffers", [](RawZip& z) { z.entries[1].local_method = 0; },
                "b.txt: the local header gives method 0, the directory 8"},
        Refusal{"Encrypted", [](RawZip& z) { z.entries[1].flags = 1; }, "b.txt: the entry is encrypted"},
        Refusal{"EncryptedInTheLocalHeaderOnly", [](RawZip& z) { z.entries[1].local_flags = 1; },
                "b.txt: the entry is encrypted"},
        Refusal{"DataOutsideTheFile",
                [](RawZip& z) {
                  z.entries[1].zip64 = true;
                  z.entries[1].compressed_size = 1'000'000;
                },
                "b.txt: the data lies outside the file"},
        Refusal{"HeaderOutsideTheFile", [](RawZip& z) { z.entries[1].offset = 5'000'000; },
                "b.txt: the local header lies outside the file"},
        Refusal{"TwoEntriesAtOneHeader",
                [](RawZip& z) {
                  // With a full copy both directory records agree with the header at 0, so the
                  // name and method checks pass and the overlap alone is left to refuse.
                  z.entries[1] = z.entries[0];
                  z.entries[1].offset = 0;
                },
                "mimetype: the data overlaps another entry"},
        Refusal{"DataReachingIntoTheNextEntry",
                [](RawZip& z) {
                  // The real data is 1 byte at 38; 20 bytes reach to 58, which is 19 into the
                  // header at 39.
                  z.entries[0].compressed_size = 20;  // covers b.txt's header
                },
                "mimetype: the data overlaps another entry"},
        Refusal{"OffsetsOverflow",
                [](RawZip& z) {
                  // The data starts at 74 or later, and adding a size 10 short of the largest
                  // 64-bit value wraps to a small number that could pass for an end inside the
                  // file. zip64 is set as the size does not fit in 32 bits.
                  z.entries[1].zip64 = true;
                  z.entries[1].compressed_size = UINT64_MAX - 10;
                },
                "b.txt: the data's offsets overflow"},
        Refusal{"UnknownMethod", [](RawZip& z) { z.entries[1].method = 12; }, "b.txt: unknown compression method 12"},
        Refusal{"CrcMismatch", [](RawZip& z) { z.entries[1].crc ^= 1; },
                "b.txt: the crc-32 " + fmt::format("{:08x} is not the {:08x}", testing::crc_of(bytes_of("bbbbbbbbbbbbbbbbbb")),
                                                   testing::crc_of(bytes_of("bbbbbbbbbbbbbbbbbb")) ^ 1) +
                    " of the directory"},
        Refusal{"MultiDisk", [](RawZip& z) { z.end_disk = 1; },
                "open: archives split over several disks are not read"},
        Refusal{"EntryOnAnotherDisk", [](RawZip& z) { z.entries[1].disk = 2; },
                "open: archives split over several disks are not read"},
        Refusal{"ZstdWindowAboveTheDefaultLimit",
                [](RawZip& z) {
                  // A window log of 28 asks for 256 MiB, above zstd's default decoding limit of
                  // 2^27 bytes, although the contents are only 6 bytes.
                  z.entries[1] = RawEntry::zstd_with_window_log("b.txt", bytes_of("window"), 28);
                },
                "b.txt: Frame requires too much memory for decoding"},
        Refusal{"TruncatedDeflate",
                [](RawZip& z) {
                  // Data and stated size are cut together, so the bounds checks pass and it is the
                  // inflating that runs out of input.
                  z.entries[1].data.resize(2);
                  z.entries[1].compressed_size = 2;
                },
                "b.txt: the compressed data ends early"}),
    [](const auto& info) { return info.param.label; });

TEST_F(ZipTest, FilesWithoutAnEndRecordAreNotArchives) {
  for (const std::string& text : {std::string(), std::string("hello"), std::string(100, 'x')}) {
    auto reader = open(save(bytes_of(text)));
    ASSERT_FALSE(reader.has_value());
    EXPECT_EQ(reader.error().kind, ZipOpenError::Kind::NotAnArchive);
  }
  auto cut = two_entries().build();
  // The 20 bytes come out of b.txt's local header and leave the end record whole: it is still
  // there to be found, but the directory position it states no longer fits.
  cut.erase(cut.begin() + 40, cut.begin() + 60);  // the directory now points past its end
  auto reader = open(save(cut));
  ASSERT_FALSE(reader.has_value());
  EXPECT_EQ(reader.error().kind, ZipOpenError::Kind::NotAnArchive);
}

TEST_F(ZipTest, UnpackingStopsOneBytePastTheLimit) {
  const auto plain = bytes_of("0123456789");
  RawZip zip{{RawEntry::stored("s", plain), RawEntry::deflated("d", plain), RawEntry::zstd("z", plain)}};
  auto reader = open(save(zip.build()));
  ASSERT_TRUE(reader.has_value());
  for (std::size_t i = 0; i < 3; ++i) {
    auto data = reader->locate(i);
    ASSERT_TRUE(data.has_value());
    std::vector<std::uint8_t> small;
    // Reaching the limit is no failure: the call succeeds with longer set, and the first 4 of the
    // 10 bytes are delivered and counted.
    auto unpacked = reader->unpack(i, *data, 4, small);
    ASSERT_TRUE(unpacked.has_value()) << unpacked.error().message;
    EXPECT_TRUE(unpacked->longer);
    EXPECT_EQ(unpacked->size, 4u);
    EXPECT_EQ(small, bytes_of("0123"));

    std::vector<std::uint8_t> large;
    // The same located data serves a second unpack, which starts again from the first byte. A
    // limit of 12 is not filled, so longer stays false.
    unpacked = reader->unpack(i, *data, 12, large);
    ASSERT_TRUE(unpacked.has_value()) << unpacked.error().message;
    EXPECT_FALSE(unpacked->longer);
    EXPECT_EQ(unpacked->size, 10u);
    EXPECT_EQ(large, plain);
  }
}

}  // namespace
}  // namespace sound_app::document::zip
