/*
 * Looks up and stores opened recognisers under a lock, handing out shared pointers, so a caller's
 * recogniser stays alive even when its entry is replaced.
 */
#include "speech/transcription/recogniser_cache.h"

namespace ml::speech {

std::shared_ptr<SpeechModel> RecogniserCache::find(std::string_view model_id, bool gpu) const {
  const std::lock_guard lock(mutex_);
  // The map is keyed by an owning string, so the view is copied for the lookup.
  const auto found = recognisers_.find(std::pair(std::string(model_id), gpu));
  return found == recognisers_.end() ? nullptr : found->second;
}

void RecogniserCache::store(std::string model_id, bool gpu, std::shared_ptr<SpeechModel> recogniser) {
  const std::lock_guard lock(mutex_);
  recognisers_.insert_or_assign(std::pair(std::move(model_id), gpu), std::move(recogniser));
}

RecogniserCache& recogniser_cache() {
  static RecogniserCache cache;
  return cache;
}

}  // namespace ml::speech
