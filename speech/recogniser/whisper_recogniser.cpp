/*
 * Recognises a recording chunk by chunk with a single whisper state that lives for the whole call.
 * For each chunk the caller's thread waits on a shared WorkerResult while a worker fills it, then
 * joins the worker before it reads segments from the state. The language detected in an earlier
 * chunk is fixed for later ones. Word times are refined last, over the complete list, and any
 * error or cancellation discards what was gathered so far.
 */
#include "speech/recogniser/whisper_recogniser.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>

#include "speech/recogniser/chunking.h"
#include "speech/recogniser/segment_collection.h"
#include "speech/recogniser/word_refinement.h"

namespace ml::speech {
namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(50);

// Checks only the form, so "xx" passes; whether whisper knows the code is not decided here.
bool is_language_code(std::string_view code) {
  return code.size() == 2 && std::ranges::all_of(code, [](char c) { return c >= 'a' && c <= 'z'; });
}

std::expected<void, Error> check_input(std::span<const float> samples, const std::optional<std::string>& language) {
  if (samples.empty()) {
    return std::unexpected(Error::input("no audio"));
  }
  // The size is checked before the scan over the samples. The limit also keeps each chunk's length
  // well inside the int that whisper takes.
  if (samples.size() > kMaxSpeechSamples) {
    return std::unexpected(Error::input("the recording is longer than six hours"));
  }
  if (!std::ranges::all_of(samples, [](float sample) { return std::isfinite(sample); })) {
    return std::unexpected(Error::input("the audio holds samples that are not numbers"));
  }
  if (language && !is_language_code(*language)) {
    return std::unexpected(Error::input(fmt::format("unknown language {}", *language)));
  }
  return {};
}

// What the worker of one chunk leaves for the caller's thread.
struct WorkerResult {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool faulted = false;
  int code = 0;

  // The fields are set under the mutex, so a waiter that sees `done` also sees `code` and
  // `faulted`. Notifying after the unlock spares the woken thread a wait for the mutex.
  void finish(int result, bool fault) {
    {
      const std::lock_guard lock(mutex);
      code = result;
      faulted = fault;
      done = true;
    }
    finished.notify_all();
  }
};

}  // namespace

std::expected<std::thread, std::string> start_worker_thread(std::function<void()> body) {
  try {
    return std::thread(std::move(body));
  } catch (const std::system_error& error) {
    return std::unexpected(std::string(error.what()));
  }
}

int whisper_thread_count(long processors_online) {
  // sysconf gives -1 when it cannot tell.
  if (processors_online <= 0) {
    return 4;
  }
  // One processor still gives 2 threads, 6 give 6 and 32 give 8.
  return static_cast<int>(std::clamp(processors_online, 2L, 8L));
}

std::string whisper_failure_text(int code) {
  switch (code) {
    case -1:
      return "Failed to calculate the spectrogram for some reason.";
    case 7:
      return "Failed to run the encoder.";
    case 8:
      return "Failed to run the decoder.";
    default:
      return fmt::format("Generic whisper error. Varies depending on the function. Error code: {}", code);
  }
}

WhisperRecogniser::WhisperRecogniser(WhisperModel model, WorkerStart start_worker)
    : model_(std::move(model)), start_worker_(std::move(start_worker)) {}

std::expected<Transcript, Error> WhisperRecogniser::transcribe(std::span<const float> samples,
                                                               const std::optional<std::string>& language,
                                                               SpeechProgress& progress) {
  if (auto checked = check_input(samples, language); !checked) {
    return std::unexpected(checked.error());
  }
  WhisperApi& api = model_.api();
  WhisperContext* context = model_.context();
  // Frees the state on each return path below. The deleter refers to the API owned by model_,
  // which lives as long as this recogniser.
  const std::unique_ptr<WhisperState, std::function<void(WhisperState*)>> state(
      api.init_state(context), [&api](WhisperState* made) { api.free_state(made); });
  if (!state) {
    return std::unexpected(Error::model("whisper state: Failed to create a new whisper context."));
  }
  const int end_of_text = api.token_eot(context);
  const int threads = whisper_thread_count(::sysconf(_SC_NPROCESSORS_ONLN));
  const std::vector<Chunk> chunks = cut_into_chunks(samples);
  const auto total = static_cast<float>(samples.size());

  Transcript transcript;
  std::optional<std::string> known_language = language;
  for (const Chunk& chunk : chunks) {
    // Asked only between chunks, so a cancellation during a chunk takes effect once that chunk has
    // ended.
    if (progress.cancelled()) {
      return std::unexpected(Error::cancelled());
    }
    // `percent` and `params` are used by the worker through a pointer and a reference, so the join
    // below must come before they leave scope.
    std::atomic<int> percent{0};
    WhisperFullParams params{
        .n_threads = threads,
        .language = known_language.value_or("auto"),
        .progress_percent = &percent,
    };
    const std::span<const float> chunk_samples = samples.subspan(chunk.start, chunk.end - chunk.start);
    auto result = std::make_shared<WorkerResult>();
    auto worker = start_worker_([&api, context, raw_state = state.get(), &params, chunk_samples, result] {
      // An exception that left a thread's body would end the process, so it is turned into a fault
      // for the caller to report.
      try {
        result->finish(api.full_with_state(context, raw_state, params, chunk_samples.data(),
                                           static_cast<int>(chunk_samples.size())),
                       false);
      } catch (...) {
        result->finish(0, true);
      }
    });
    if (!worker) {
      return std::unexpected(Error::model(fmt::format("could not start a worker thread: {}", worker.error())));
    }
    {
      std::unique_lock lock(result->mutex);
      // A starter that ran the body at once has already set `done`, and the loop is skipped.
      while (!result->done) {
        // report() is the caller's code and may be slow; with the lock released the worker can
        // finish meanwhile.
        lock.unlock();
        const float percent_done = static_cast<float>(percent.load()) / 100.0F;
        // The share of the whole recording: a chunk of 400 samples starting at 400 of 1000, half
        // done, gives (400 + 0.5 * 400) / 1000 = 0.6.
        progress.report((static_cast<float>(chunk.start) + percent_done * static_cast<float>(chunk_samples.size())) /
                        total);
        lock.lock();
        // Wakes early when the worker finishes, otherwise after the interval for the next report.
        // The predicate guards against spurious wake-ups.
        result->finished.wait_for(lock, kProgressInterval, [&] { return result->done; });
      }
    }
    // A starter may return a thread that is not joinable, and joining that would throw.
    if (worker->joinable()) {
      worker->join();
    }
    if (result->faulted) {
      return std::unexpected(Error::model("whisper stopped unexpectedly"));
    }
    if (result->code != 0) {
      return std::unexpected(Error::model(fmt::format("whisper: {}", whisper_failure_text(result->code))));
    }
    // When no code is found the language stays unknown, and the next chunk runs with "auto" again.
    if (!known_language) {
      if (const char* code = api.lang_str(api.full_lang_id_from_state(state.get())); code != nullptr) {
        known_language = std::string(code);
      }
    }
    // Must happen before the next chunk, whose run reuses this state and replaces its segments.
    // The chunk's first sample, divided by the rate, shifts times to the whole input: sample
    // 480000 is 30 s.
    std::vector<TranscriptSegment> segments = collect_segments(
        api, context, state.get(), end_of_text, static_cast<double>(chunk.start) / kSpeechRate);
    std::ranges::move(segments, std::back_inserter(transcript.segments));
  }
  // Waits for all chunks because a word's end may grow only up to the next word's start, which can
  // lie in the next chunk.
  refine_word_times(samples, transcript.segments);
  progress.report(1.0F);
  transcript.language = known_language.value_or("");
  return transcript;
}

}  // namespace ml::speech
