// The stand-in of builds without whisper.cpp.
#include "speech/recogniser/whisper_api.h"

namespace ml::speech {

std::shared_ptr<WhisperApi> system_whisper_api() { return nullptr; }

bool recogniser_built() { return false; }

}  // namespace ml::speech
