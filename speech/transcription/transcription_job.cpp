/*
 * Carries a transcription from request to final message on the job thread. transcription_job wraps
 * transcribe, which runs its checks from cheap to costly, then finds a recogniser, runs it and
 * turns its phrases into markers. Whatever happens inside comes back as one Ending, from which the
 * job's state is set before the message is sent. Positions inside the recogniser's result are
 * seconds from the start of the heard range, and are mapped back to samples of the file.
 */
#include "speech/transcription/transcription_job.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

#include "base/fill_placeholders.h"
#include "base/out_of_memory.h"
#include "base/utf8_chars.h"
#include "speech/joined_text.h"
#include "speech/recogniser/whisper_model.h"
#include "speech/recogniser/whisper_recogniser.h"
#include "speech/transcription/group_phrases.h"
#include "speech/transcription/speech_input.h"
#include "texts/lookup.h"

namespace ml::speech {
namespace {

using sound_app::dsp::AudioBuffer;
using sound_app::session::Marker;

using Ending = std::variant<TranscriptionMarkers, TranscriptionFailed, TranscriptionCancelled>;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

TranscriptionFailed failed(std::string_view text) { return {std::string(text)}; }

// Puts the error's message into the translated failure sentence, where failed() takes its text as
// it is.
TranscriptionFailed recogniser_failed(const Error& error) {
  return {ui::fill_placeholders(texts().transcribe_failed, {{"reason", error.message()}})};
}

// Links the recogniser to the job in both directions: fractions go out, the cancel flag comes in.
// It keeps a reference, so the request must outlive it.
class JobProgress final : public SpeechProgress {
 public:
  explicit JobProgress(const TranscriptionRequest& request) : request_(request) {}
  void report(float fraction) override { request_.job->set_progress(request_.notify_sender, fraction); }
  bool cancelled() override { return request_.job->is_cancelled(); }

 private:
  const TranscriptionRequest& request_;
};

SampleRange heard_range(const AudioBuffer& audio, const sound_app::document::ViewState& view) {
  const std::uint64_t length = audio.frames();
  if (view.end > view.start) {
    // A selection that reaches past the end is cut: 1000 to 2000 in 1500 frames becomes 1000 to
    // 1500. One wholly past the end becomes empty, which transcribe reports as no speech.
    return {std::min(view.start, length), std::min(view.end, length)};
  }
  return {0, length};
}

// Has three results: an error, a recogniser, or a null pointer without an error when the model
// resolves to no files. Callers must check for the null too.
std::expected<std::shared_ptr<SpeechModel>, Error> find_recogniser(const TranscriptionRequest& request,
                                                                   const RecogniserSource& source) {
  if (!source.built) {
    return std::unexpected(Error::unavailable(std::string(kNotInThisBuild)));
  }
  if (auto cached = source.cache->find(request.model, request.gpu)) {
    return cached;
  }
  const auto resolved = source.resolve(request.model);
  if (!resolved) {
    return std::unexpected(resolved.error());
  }
  if (resolved->paths.empty()) {
    return nullptr;
  }
  auto opened = source.open(resolved->paths.front(), request.gpu);
  if (opened) {
    // Only a successful opening is stored, so a failed one is tried again by the next job.
    source.cache->store(request.model, request.gpu, *opened);
  }
  return opened;
}

std::vector<Marker> new_markers(const std::vector<Marker>& old, const std::vector<Phrase>& phrases,
                                std::uint32_t rate, SampleRange range) {
  std::vector<Marker> markers = old;
  markers.reserve(old.size() + phrases.size());
  for (const Phrase& phrase : phrases) {
    const std::uint64_t start = marker_position(phrase.start, rate, range.start, range.end);
    // The max keeps the length from wrapping when a phrase ends before it starts. At 44100 with
    // the range starting at 88200, a phrase from 1.0 to 2.5 s starts at 132300 and is 66150 long.
    const std::uint64_t end = std::max(start, marker_position(phrase.end, rate, range.start, range.end));
    markers.push_back({.name = marker_name(phrase.text), .start = start, .length = end - start, .note = phrase.text});
  }
  // The stable sort keeps old markers ahead of new ones at the same start, since the new ones were
  // appended after them.
  std::ranges::stable_sort(markers, {}, &Marker::start);
  return markers;
}

Ending transcribe(const TranscriptionRequest& request, const RecogniserSource& source) {
  if (request.job->is_cancelled()) {
    return TranscriptionCancelled{};
  }
  const AudioBuffer& audio = *request.audio;
  const SampleRange range = heard_range(audio, request.view_state);
  if (range.end == range.start) {
    return failed(texts().transcribe_no_speech);
  }
  // Refused before mixing, as the recogniser would refuse it: more than six hours would cost
  // gigabytes of mixing and conversion for nothing.
  if (audio.sample_rate != 0 && speech_rate_length(range.end - range.start, audio.sample_rate) > kMaxSpeechSamples) {
    return recogniser_failed(Error::input("the recording is longer than six hours"));
  }
  auto heard = speech_input(audio, range);
  if (!heard) {
    return failed(heard.error().message());
  }
  const std::vector<float> samples = std::move(*heard);
  // Tested before the recogniser is looked for, so a silent range never costs the opening of a
  // model.
  if (near_silent(samples)) {
    return failed(texts().transcribe_no_speech);
  }
  const auto recogniser = find_recogniser(request, source);
  if (!recogniser) {
    return failed(recogniser.error().message());
  }
  if (*recogniser == nullptr) {
    return failed(texts().did_not_work);
  }
  JobProgress progress(request);
  const auto transcript = (*recogniser)->transcribe(samples, std::nullopt, progress);
  if (!transcript) {
    return recogniser_failed(transcript.error());
  }
  // Also true for a transcript with no segments. Words carry the times that phrases are built
  // from, so segments without them give nothing to mark.
  if (std::ranges::all_of(transcript->segments, [](const TranscriptSegment& s) { return s.words.empty(); })) {
    return failed(texts().transcribe_no_speech);
  }
  const std::vector<Phrase> phrases = group_phrases(transcript->segments);
  // The markers go into a new vector and the request's own list stays unchanged, as others may
  // share it. The audio and view state are handed back with the result. A null marker list counts
  // as empty.
  return TranscriptionMarkers{
      .view_state = request.view_state,
      .audio = request.audio,
      .markers = std::make_shared<const std::vector<Marker>>(
          new_markers(request.markers ? *request.markers : std::vector<Marker>{}, phrases, audio.sample_rate, range)),
      .text = joined_text(phrases, [](const Phrase& phrase) { return phrase.text; }, '\n'),
  };
}

}  // namespace

std::expected<std::shared_ptr<SpeechModel>, Error> RecogniserSource::open_whisper_recogniser(
    const std::filesystem::path& file, bool gpu) {
  auto model = open_whisper_model(file.native(), gpu);
  if (!model) {
    return std::unexpected(model.error());
  }
  return std::make_shared<WhisperRecogniser>(std::move(*model));
}

std::string marker_name(std::string_view phrase) {
  const std::string_view head = base::first_chars(phrase, kMarkerNameChars);
  // Comparing byte sizes is enough because the head is a prefix: it is shorter only when something
  // was cut off.
  return head.size() < phrase.size() ? std::string(head) + "\u2026" : std::string(phrase);
}

std::uint64_t marker_position(double seconds, std::uint32_t rate, std::uint64_t range_start,
                              std::uint64_t range_end) {
  const double product = std::floor(seconds * rate);
  std::uint64_t offset = 0;
  // The constant is 2 to the 64th. Converting a double that large to a 64-bit integer is
  // undefined, so it is caught first, infinity included. NaN fails both comparisons and leaves the
  // offset at 0.
  if (product >= 18446744073709551616.0) {
    offset = std::numeric_limits<std::uint64_t>::max();
  } else if (product > 0.0) {
    offset = static_cast<std::uint64_t>(product);
  }
  const std::uint64_t room = range_end - range_start;
  // The offset is limited before it is added, so the sum cannot overflow. This needs range_end to
  // be no smaller than range_start. Half a second at 44100 from 1000 gives 23050 if the range
  // reaches that far.
  return range_start + std::min(offset, room);
}

void transcription_job(TranscriptionRequest request, const RecogniserSource& source) {
  // The 0 is just a filler for the error side: running out of memory ends as an ordinary failure
  // with the general message.
  Ending ending = base::unless_out_of_memory(
                      [&]() -> std::expected<Ending, int> { return transcribe(request, source); },
                      [] { return 0; })
                      .value_or(failed(texts().did_not_work));
  // A cancel during the run can come back from the recogniser as an error, and the user should not
  // see that as a failure. Finished markers are kept even if the cancel arrives late.
  if (std::holds_alternative<TranscriptionFailed>(ending) && request.job->is_cancelled()) {
    ending = TranscriptionCancelled{};
  }
  if (std::holds_alternative<TranscriptionCancelled>(ending)) {
    request.job->finish(doc::jobs::JobOutcome::cancelled());
  } else {
    // A failure also finishes the job as done; its reason travels in the message instead.
    request.job->finish(doc::jobs::JobOutcome::done());
    request.job->set_progress(request.notify_sender, 1.0F);
  }
  request.job->notify(request.notify_sender);
  // The outcome of the send is dropped on purpose: the job has already finished and has nothing
  // left to do if nobody receives it.
  static_cast<void>(request.result_sender.send(TranscriptionMessage{std::move(ending)}));
}

}  // namespace ml::speech
