#pragma once

// The transcription job, on its own thread: the selection (or the whole file) mixed to mono,
// brought to 16 kHz and refused when near-silent, the recogniser found or opened, its words
// grouped into phrases and every phrase made a marker. It ends with exactly one message.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "speech/jobs/jobs.h"
#include "speech/jobs/outcome_channel.h"
#include "speech/manager/model_resolution.h"
#include "speech/recogniser/speech_model.h"
#include "speech/recogniser/whisper_api.h"
#include "speech/transcription/recogniser_cache.h"
#include "speech/transcription/transcription_message.h"

namespace ml::speech {

inline constexpr std::size_t kMarkerNameChars = 48;

struct TranscriptionRequest {
  SharedAudio audio{};
  SharedMarkers markers{};
  sound_app::document::ViewState view_state{};
  std::string model{};
  bool gpu = true;
  std::shared_ptr<doc::jobs::Job> job{};
  doc::jobs::NotifySender notify_sender;
  doc::jobs::OutcomeSender<TranscriptionMessage> result_sender;
};

using ModelResolver = std::function<std::expected<ResolvedModel, Error>(std::string_view model_id)>;
using RecogniserOpener =
    std::function<std::expected<std::shared_ptr<SpeechModel>, Error>(const std::filesystem::path& file, bool gpu)>;

// Where the job gets its recogniser: this build's whisper.cpp, the installed models folder
// and the process's cache, unless a test gives its own.
struct RecogniserSource {
  bool built = recogniser_built();
  ModelResolver resolve = [](std::string_view model_id) { return resolve_model_files(model_id); };
  RecogniserOpener open = open_whisper_recogniser;
  RecogniserCache* cache = &recogniser_cache();

  static std::expected<std::shared_ptr<SpeechModel>, Error> open_whisper_recogniser(const std::filesystem::path& file,
                                                                                   bool gpu);
};

void transcription_job(TranscriptionRequest request, const RecogniserSource& source);

// The marker name of a phrase: its first 48 characters, with "…" when it has more.
std::string marker_name(std::string_view phrase);

// The sample of a time in seconds at `rate`, from `range_start` and at most `range_end`: a
// negative or NaN time counts as 0, a product past 64 bits as the largest value.
std::uint64_t marker_position(double seconds, std::uint32_t rate, std::uint64_t range_start,
                              std::uint64_t range_end);

}  // namespace ml::speech
