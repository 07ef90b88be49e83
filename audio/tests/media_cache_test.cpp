/*
 * Checks how the media cache fills itself from files and keeps its two maps, decoded audio by
 * media id and prepared copies by a key that starts with that id. The load tests write small WAV
 * files to a temporary folder, take references to them, then alter or delete some before calling
 * load_missing. Its report and the maps seen through lock() are compared with what was done to the
 * files. A counting decoder wraps the real one to show which media were decoded at all.
 */
#include "audio/media_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "audio/decode.h"
#include "audio/tests/chunk_builder.h"
#include "base/testing/temp_folder.h"

namespace sound_app::audio {
namespace {

using testing::silent_wav;
using base::testing::TempFolder;

// The tests tell buffers apart by their frame count or by pointer, so the silent content does not
// matter.
SharedAudio audio_of(std::size_t frames) {
  return std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(8000, 1, frames));
}

// The file must exist when this is called, so tests make their references before they delete or
// rewrite anything. The default reference only lets a failed test run on.
session::MediaRef ref_for(std::uint64_t id, const std::filesystem::path& path) {
  auto ref = session::MediaRef::for_file(id, path, std::nullopt);
  EXPECT_TRUE(ref.has_value());
  return ref ? *ref : session::MediaRef{};
}

// Counts the decodes, which may run side by side, and runs `during` before each.
struct CountingDecoder {
  std::atomic<int> decodes = 0;
  std::function<void(const std::filesystem::path&)> during;

  // The returned function captures this, so the CountingDecoder has to outlive the load that uses
  // it.
  MediaCache::Decoder decoder() {
    return [this](const std::filesystem::path& path, const session::AudioLimits& limits)
               -> std::expected<dsp::AudioBuffer, base::AudioError> {
      // Counted before decoding, so files that fail to decode count as well.
      ++decodes;
      if (during) {
        during(path);
      }
      auto decoded = decode_audio_file(path, limits);
      if (!decoded) {
        return std::unexpected(decoded.error());
      }
      // Moved explicitly, because a member of a local object would otherwise be copied on return.
      return std::move(decoded->samples);
    };
  }
};

TEST(MediaCacheTest, LoadsWhatIsMissingAndReportsTheRest) {
  TempFolder folder;
  const auto found = folder.write("found.wav", silent_wav(3, 8000, 10));
  const auto changed = folder.write("changed.wav", silent_wav(1, 8000, 20));
  const auto missing = folder.write("missing.wav", silent_wav(1, 8000, 30));
  const auto failed = folder.write("failed.wav", std::string(64, 'x'));
  session::SharedList<session::MediaRef> media{ref_for(1, found), ref_for(2, changed),
                                               ref_for(3, missing), ref_for(4, failed)};
  // Rewritten after its reference was taken: 25 frames now, where the reference saw 20.
  folder.write("changed.wav", silent_wav(1, 8000, 25));
  std::filesystem::remove(missing);

  MediaCache cache;
  CountingDecoder counting;
  const MediaLoadReport report =
      cache.load_missing(media, std::nullopt, session::AudioLimits{}, counting.decoder());
  // Found, changed and failed reach the decoder; a missing file is reported without a decode.
  EXPECT_EQ(counting.decodes, 3);
  EXPECT_EQ(report.missing, std::vector<std::uint64_t>{3});
  EXPECT_EQ(report.changed, std::vector<std::uint64_t>{2});
  ASSERT_EQ(report.failed.size(), 1u);
  EXPECT_EQ(report.failed[0].first, 4u);
  EXPECT_EQ(report.failed[0].second.kind(), base::AudioError::Kind::UnsupportedFormat);
  {
    // The block releases the maps before load_missing needs the cache again.
    auto maps = cache.lock();
    ASSERT_EQ(maps->decoded.size(), 2u);
    EXPECT_EQ(maps->decoded.at(1)->channels.size(), 3u);  // every channel is kept
    // A changed file is reported and still cached, with its new content.
    EXPECT_EQ(maps->decoded.at(2)->frames(), 25u);
  }

  // A second run decodes only what is still missing; with everything cached, nothing.
  const MediaLoadReport again =
      cache.load_missing(media, std::nullopt, session::AudioLimits{}, counting.decoder());
  // One more decode than before: failures are not remembered, so failed.wav is tried again.
  EXPECT_EQ(counting.decodes, 4);
  EXPECT_EQ(again.missing, std::vector<std::uint64_t>{3});
  cache.insert(3, audio_of(1));
  cache.insert(4, audio_of(1));
  const MediaLoadReport none =
      cache.load_missing(media, std::nullopt, session::AudioLimits{}, counting.decoder());
  EXPECT_EQ(counting.decodes, 4);
  EXPECT_TRUE(none.missing.empty() && none.changed.empty() && none.failed.empty());
}

// Decodes run side by side, yet the report keeps the media's order.
TEST(MediaCacheTest, ReportsManyMediaInTheirOrder) {
  TempFolder folder;
  session::SharedList<session::MediaRef> media;
  std::vector<std::uint64_t> missing;
  std::vector<std::uint64_t> failed;
  for (std::uint64_t id = 1; id <= 24; ++id) {
    const std::string name = std::to_string(id) + ".wav";
    const bool broken = id % 3 == 0;
    const auto path = broken ? folder.write(name, std::string(64, 'x'))
                             : folder.write(name, silent_wav(1, 8000, static_cast<std::uint32_t>(id)));
    media.push_back(ref_for(id, path));
    if (broken) failed.push_back(id);
    if (id % 5 == 0) {
      std::filesystem::remove(path);
      missing.push_back(id);
      // Id 15 is both broken and deleted. It counts as missing only, so the id just added to
      // failed is taken off again.
      if (broken) failed.pop_back();
    }
  }
  MediaCache cache;
  const MediaLoadReport report = cache.load_missing(media, std::nullopt, session::AudioLimits{});
  EXPECT_EQ(report.missing, missing);
  std::vector<std::uint64_t> failed_ids;
  for (const auto& [id, error] : report.failed) failed_ids.push_back(id);
  EXPECT_EQ(failed_ids, failed);
  auto maps = cache.lock();
  // Of 24 files, 4 are missing (5, 10, 15, 20) and 7 fail (the multiples of 3 without 15), which
  // leaves 13.
  EXPECT_EQ(maps->decoded.size(), 24 - missing.size() - failed.size());
  // Each file was written with as many frames as its id, so audio stored under the wrong id would
  // show.
  for (const auto& [id, audio] : maps->decoded) EXPECT_EQ(audio->frames(), id);
}

TEST(MediaCacheTest, InsertDuringALoadWins) {
  TempFolder folder;
  const auto file = folder.write("take.wav", silent_wav(1, 8000, 10));
  MediaCache cache;
  const SharedAudio inserted = audio_of(99);
  CountingDecoder counting;
  // The cache is not locked while decoding, so insert gets through at once.
  counting.during = [&](const std::filesystem::path&) { cache.insert(1, inserted); };
  cache.load_missing(session::SharedList<session::MediaRef>{ref_for(1, file)}, std::nullopt,
                     session::AudioLimits{}, counting.decoder());
  EXPECT_EQ(counting.decodes, 1);
  // Compares pointers: the 10 frames decoded from the file must not replace the buffer inserted
  // meanwhile.
  EXPECT_EQ(cache.lock()->decoded.at(1), inserted);
}

TEST(MediaCacheTest, InsertAndEvictDropTheIdsPreparedCopies) {
  MediaCache cache;
  cache.insert(1, audio_of(1));
  cache.insert(2, audio_of(2));
  {
    auto maps = cache.lock();
    // Two different keys for id 1, so dropping just one of its copies would fail the size check
    // below.
    maps->prepared[{1, 48000, 1.0, 0.0f}] = audio_of(3);
    maps->prepared[{1, 44100, 2.0, -3.0f}] = audio_of(3);
    maps->prepared[{2, 48000, 1.0, 0.0f}] = audio_of(4);
  }
  const SharedAudio replacement = audio_of(5);
  cache.insert(1, replacement);
  {
    auto maps = cache.lock();
    EXPECT_EQ(maps->decoded.at(1), replacement);
    ASSERT_EQ(maps->prepared.size(), 1u);
    EXPECT_EQ(maps->prepared.begin()->first.media_id, 2u);
    // Put back so that evicting id 2 has another id's copy to leave alone.
    maps->prepared[{1, 48000, 1.0, 0.0f}] = audio_of(6);
  }
  cache.evict(2);
  auto maps = cache.lock();
  EXPECT_FALSE(maps->decoded.contains(2));
  EXPECT_TRUE(maps->decoded.contains(1));
  ASSERT_EQ(maps->prepared.size(), 1u);
  EXPECT_EQ(maps->prepared.begin()->first.media_id, 1u);
}

}  // namespace
}  // namespace sound_app::audio
