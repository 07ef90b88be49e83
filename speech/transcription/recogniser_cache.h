#pragma once

// The opened recognisers, one per (model id, GPU setting), kept until the process ends. The
// mutex is held for one lookup or one insertion only, never while a model opens or runs.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "speech/recogniser/speech_model.h"

namespace ml::speech {

class RecogniserCache {
 public:
  std::shared_ptr<SpeechModel> find(std::string_view model_id, bool gpu) const;
  // Keeps `recogniser` for the pair, in place of one stored meanwhile.
  void store(std::string model_id, bool gpu, std::shared_ptr<SpeechModel> recogniser);

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, bool>, std::shared_ptr<SpeechModel>> recognisers_;
};

// The process's cache, made empty on first use and never emptied.
RecogniserCache& recogniser_cache();

}  // namespace ml::speech
