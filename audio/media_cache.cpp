/*
 * Fills and empties a cache of decoded audio buffers and of the copies prepared from them, both
 * kept in maps_ under one mutex. Loading locks once to list what is absent and then briefly for
 * each finished decode, so slow file work does not hold up other users of the maps. insert and
 * try_insert share put, and evict follows the same order, so replacing or removing a buffer also
 * discards its prepared copies. drop_prepared and put take no lock themselves: the caller must
 * hold mutex_, which is not recursive.
 */
#include "audio/media_cache.h"

#include <tbb/parallel_for.h>

#include <variant>

#include "audio/decode.h"

namespace sound_app::audio {
namespace {

std::expected<dsp::AudioBuffer, base::AudioError> decode_samples(
    const std::filesystem::path& path, const session::AudioLimits& limits) {
  auto decoded = decode_audio_file(path, limits);
  if (!decoded) {
    return std::unexpected(decoded.error());
  }
  return std::move(decoded->samples);
}

}  // namespace

MediaLoadReport MediaCache::load_missing(session::SharedList<session::MediaRef> media,
                                         const std::optional<std::filesystem::path>& session_folder,
                                         const session::AudioLimits& limits) {
  return load_missing(std::move(media), session_folder, limits, &decode_samples);
}

MediaLoadReport MediaCache::load_missing(session::SharedList<session::MediaRef> media,
                                         const std::optional<std::filesystem::path>& session_folder,
                                         const session::AudioLimits& limits,
                                         const Decoder& decode) {
  // The pointers lead into media, which this call holds by value until the report is built. An
  // uncached id listed twice is wanted twice.
  std::vector<const session::MediaRef*> wanted;
  {
    std::lock_guard guard(mutex_);
    for (const session::MediaRef& ref : media) {
      if (!maps_.decoded.contains(ref.id)) {
        wanted.push_back(&ref);
      }
    }
  }

  // What became of each wanted medium, filled in parallel, reported in order.
  struct Outcome {
    bool missing = false;
    bool changed = false;
    std::optional<base::AudioError> error;
  };
  // One slot per medium lets each worker write its own result without a lock.
  std::vector<Outcome> outcomes(wanted.size());
  tbb::parallel_for(std::size_t{0}, wanted.size(), [&](std::size_t i) {
    const session::MediaRef& ref = *wanted[i];
    Outcome& outcome = outcomes[i];
    const session::MediaLocation location = ref.locate(session_folder);
    std::filesystem::path path;
    if (const auto* found = std::get_if<session::MediaFound>(&location)) {
      path = found->path;
    } else if (const auto* changed = std::get_if<session::MediaChanged>(&location)) {
      // A changed file is still decoded, so one id can appear under both changed and failed.
      outcome.changed = true;
      path = changed->path;
    } else {
      outcome.missing = true;
      return;
    }
    auto audio = decode(path, limits);
    if (!audio) {
      outcome.error = std::move(audio.error());
      return;
    }
    auto shared = std::make_shared<const dsp::AudioBuffer>(std::move(*audio));
    std::lock_guard guard(mutex_);
    maps_.decoded.try_emplace(ref.id, std::move(shared));
  });

  MediaLoadReport report;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const std::uint64_t id = wanted[i]->id;
    if (outcomes[i].missing) report.missing.push_back(id);
    if (outcomes[i].changed) report.changed.push_back(id);
    if (outcomes[i].error) report.failed.emplace_back(id, std::move(*outcomes[i].error));
  }
  return report;
}

void MediaCache::drop_prepared(std::uint64_t media_id) {
  // Zero rate, stretch and pitch have all-zero bit patterns, the least that tied() can yield, so
  // no key of this id sorts before this one. For id 7 the walk starts at the first key of 7 and
  // stops at the first key of 8 or higher.
  const auto first = maps_.prepared.lower_bound(PreparedKey{media_id, 0, 0.0, 0.0f});
  auto last = first;
  while (last != maps_.prepared.end() && last->first.media_id == media_id) {
    ++last;
  }
  maps_.prepared.erase(first, last);
}

void MediaCache::insert(std::uint64_t media_id, SharedAudio audio) {
  std::lock_guard guard(mutex_);
  put(media_id, std::move(audio));
}

bool MediaCache::try_insert(std::uint64_t media_id, SharedAudio audio) {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock) return false;
  put(media_id, std::move(audio));
  return true;
}

void MediaCache::put(std::uint64_t media_id, SharedAudio audio) {
  drop_prepared(media_id);
  maps_.decoded.insert_or_assign(media_id, std::move(audio));
}

void MediaCache::evict(std::uint64_t media_id) {
  std::lock_guard guard(mutex_);
  drop_prepared(media_id);
  maps_.decoded.erase(media_id);
}

}  // namespace sound_app::audio
