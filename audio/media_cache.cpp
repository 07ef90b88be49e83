#include "audio/media_cache.h"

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
  std::vector<const session::MediaRef*> wanted;
  {
    std::lock_guard guard(mutex_);
    for (const session::MediaRef& ref : media) {
      if (!maps_.decoded.contains(ref.id)) {
        wanted.push_back(&ref);
      }
    }
  }

  MediaLoadReport report;
  for (const session::MediaRef* ref : wanted) {
    const session::MediaLocation location = ref->locate(session_folder);
    std::filesystem::path path;
    if (const auto* found = std::get_if<session::MediaFound>(&location)) {
      path = found->path;
    } else if (const auto* changed = std::get_if<session::MediaChanged>(&location)) {
      report.changed.push_back(ref->id);
      path = changed->path;
    } else {
      report.missing.push_back(ref->id);
      continue;
    }
    auto audio = decode(path, limits);
    if (!audio) {
      report.failed.emplace_back(ref->id, std::move(audio.error()));
      continue;
    }
    auto shared = std::make_shared<const dsp::AudioBuffer>(std::move(*audio));
    std::lock_guard guard(mutex_);
    maps_.decoded.try_emplace(ref->id, std::move(shared));
  }
  return report;
}

void MediaCache::drop_prepared(std::uint64_t media_id) {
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
