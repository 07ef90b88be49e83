#pragma once

#include <bit>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"
#include "session/limits.h"
#include "session/media_ref.h"
#include "session/shared_list.h"

namespace sound_app::audio {

using SharedAudio = std::shared_ptr<const dsp::AudioBuffer>;

// A media buffer prepared for one mix: the media id with the rate, stretch
// and pitch it was prepared for. The floats compare by their bit patterns, so
// the order is strict even for NaN.
struct PreparedKey {
  std::uint64_t media_id = 0;
  std::uint32_t sample_rate = 0;
  double stretch = 1.0;
  float pitch_semitones = 0.0f;

  std::tuple<std::uint64_t, std::uint32_t, std::uint64_t, std::uint32_t> tied() const {
    return {media_id, sample_rate, std::bit_cast<std::uint64_t>(stretch),
            std::bit_cast<std::uint32_t>(pitch_semitones)};
  }
  friend bool operator<(const PreparedKey& a, const PreparedKey& b) { return a.tied() < b.tied(); }
  friend bool operator==(const PreparedKey& a, const PreparedKey& b) { return a.tied() == b.tied(); }
};

// What MediaCache::load_missing found.
struct MediaLoadReport {
  // Media whose file was not found.
  std::vector<std::uint64_t> missing;
  // Media whose file no longer matches its fingerprint (decoded all the same).
  std::vector<std::uint64_t> changed;
  std::vector<std::pair<std::uint64_t, base::AudioError>> failed;
};

// The decoded media of one session, shared by the document, the background
// loaders and the mix compiler, behind one mutex.
class MediaCache {
 public:
  struct Maps {
    std::unordered_map<std::uint64_t, SharedAudio> decoded;
    std::map<PreparedKey, SharedAudio> prepared;
  };

  // The maps, held under the cache's lock for as long as the view lives.
  class Locked {
   public:
    Maps& operator*() const { return *maps_; }
    Maps* operator->() const { return maps_; }

   private:
    friend class MediaCache;
    Locked(std::unique_lock<std::mutex> lock, Maps& maps) : lock_(std::move(lock)), maps_(&maps) {}
    std::unique_lock<std::mutex> lock_;
    Maps* maps_;
  };

  using Decoder = std::function<std::expected<dsp::AudioBuffer, base::AudioError>(
      const std::filesystem::path&, const session::AudioLimits&)>;

  // Decodes every referenced medium that is not cached yet, with all its
  // channels, several at once on the data-parallel pool. Decoding runs without
  // the lock; each result goes in under a short lock and never replaces a buffer
  // that insert put there meanwhile. The report lists media in their order.
  MediaLoadReport load_missing(session::SharedList<session::MediaRef> media,
                               const std::optional<std::filesystem::path>& session_folder,
                               const session::AudioLimits& limits);
  // The same with the decoder given (decode_audio_file's samples by default),
  // which is called from several threads at once.
  MediaLoadReport load_missing(session::SharedList<session::MediaRef> media,
                               const std::optional<std::filesystem::path>& session_folder,
                               const session::AudioLimits& limits, const Decoder& decode);

  // Puts the buffer under the id, dropping the id's prepared copies.
  void insert(std::uint64_t media_id, SharedAudio audio);
  // The same without waiting: false, changing nothing, while another holds the lock.
  bool try_insert(std::uint64_t media_id, SharedAudio audio);
  // Drops the id's decoded buffer and prepared copies.
  void evict(std::uint64_t media_id);

  Locked lock() { return Locked(std::unique_lock(mutex_), maps_); }
  // The maps when nobody holds the lock, else none at once: for the main thread, which must
  // not wait while a render holds the cache.
  std::optional<Locked> try_lock() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock) return std::nullopt;
    return Locked(std::move(lock), maps_);
  }

 private:
  void drop_prepared(std::uint64_t media_id);
  // Under the lock.
  void put(std::uint64_t media_id, SharedAudio audio);

  std::mutex mutex_;
  Maps maps_;
};

}  // namespace sound_app::audio
