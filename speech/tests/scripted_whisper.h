/*
 * Replaces the whisper library for recogniser tests, so that no model file or real recognition is
 * needed. Each call of full_with_state adds an entry to runs, and the index of that entry selects
 * the chunk which the segment and token getters read until the next run. A test therefore fills
 * chunks beforehand with one entry per expected run; a run beyond the script ends in
 * std::out_of_range. Context and state are mere non-null addresses that nothing here reads
 * through.
 */
#pragma once

// A WhisperApi that plays a script: per run of whisper_full_with_state one chunk of segments,
// tokens, DTW times, texts (null where none), percentages, a return code and a detected
// language. It counts the states made and freed and keeps each chunk's parameters.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/recogniser/whisper_api.h"

namespace ml::speech::testing {

// The id that token_eot returns. Whisper's special tokens start at this id, so the default token
// id of 1 stands for ordinary text.
inline constexpr int kEndOfText = 50'000;

struct ScriptedToken {
  // Without a value the getter returns a null pointer, which is a different case from an empty
  // string.
  std::optional<std::string> text{};
  // Times are in whisper's unit of 10 ms, so 150 means 1.5 s.
  std::int64_t t0 = 0;
  std::int64_t t1 = 0;
  // Whisper's own mark for a token without a DTW time is -1.
  std::int64_t t_dtw = -1;
  float p = 1.0F;
  int id = 1;
};

struct ScriptedSegment {
  std::vector<ScriptedToken> tokens{};
  std::int64_t t0 = 0;
  std::int64_t t1 = 0;
  std::optional<std::string> text{};
  float no_speech = 0.0F;
};

struct ScriptedChunk {
  std::vector<ScriptedSegment> segments{};
  int percent = 0;       // stored through the progress counter when the run starts
  // Whisper returns 0 for success; another value makes the run a failed one without an exception.
  int code = 0;          // what whisper_full_with_state returns
  bool throws = false;   // the run fails inside the library
  std::optional<std::string> language{};  // the detected code, or null
  std::function<void()> during_run{};   // runs on the worker after the percentage is stored
};

// Holds copies, since the parameters arrive by reference and a test looks at them after the run
// has returned.
struct RecordedParams {
  int strategy = 0;
  int beam_size = 0;
  float patience = 0.0F;
  int n_threads = 0;
  // True if at least one of the four print switches was on, so false proves that they were all
  // off.
  bool prints = true;
  bool token_timestamps = false;
  bool suppress_blank = false;
  std::string language{};
  std::size_t samples = 0;
};

class ScriptedWhisper final : public WhisperApi {
 public:
  // Must not grow while a run is going on, for instance from during_run: full_with_state holds a
  // reference into it, and the texts handed out point into it too.
  std::vector<ScriptedChunk> chunks;
  bool null_context = false;
  bool null_state = false;

  int log_hook_installs = 0;
  WhisperLogHook log_hook = nullptr;
  std::vector<std::string> opened_paths;
  std::vector<WhisperContextParams> context_params;
  int contexts_freed = 0;
  int states_made = 0;
  int states_freed = 0;
  std::vector<RecordedParams> runs;

  void set_log_hooks(WhisperLogHook hook) override {
    ++log_hook_installs;
    log_hook = hook;
  }
  WhisperContext* init_from_file_with_params_no_state(const char* path, const WhisperContextParams& params) override {
    // Recorded before null_context is looked at, so a failed opening shows up here as well.
    opened_paths.emplace_back(path);
    context_params.push_back(params);
    // The address of a member serves as the handle: not null, and the same for each opening.
    return null_context ? nullptr : reinterpret_cast<WhisperContext*>(&context_tag_);
  }
  void free(WhisperContext*) override { ++contexts_freed; }
  WhisperState* init_state(WhisperContext*) override {
    if (null_state) {
      return nullptr;
    }
    // Counted only when a state is really handed out, so states_made and states_freed match if
    // each one was given back.
    ++states_made;
    return reinterpret_cast<WhisperState*>(&state_tag_);
  }
  void free_state(WhisperState*) override { ++states_freed; }
  int token_eot(WhisperContext*) override { return kEndOfText; }

  int full_with_state(WhisperContext*, WhisperState*, const WhisperFullParams& params, const float*,
                      int n_samples) override {
    // Recorded before anything can fail, so a run that throws or returns an error code is listed
    // too. Of the samples only the count is kept.
    runs.push_back({.strategy = params.strategy,
                    .beam_size = params.beam_size,
                    .patience = params.patience,
                    .n_threads = params.n_threads,
                    .prints = params.print_special || params.print_progress || params.print_realtime ||
                              params.print_timestamps,
                    .token_timestamps = params.token_timestamps,
                    .suppress_blank = params.suppress_blank,
                    .language = params.language,
                    .samples = static_cast<std::size_t>(n_samples)});
    // Must come before script(), which reads the chunk by this index: the third run sets 2 and
    // plays chunks[2].
    current_ = runs.size() - 1;
    const ScriptedChunk& chunk = script();
    // Stored before during_run, so the hook can already see this run's percentage. The pointer is
    // used unchecked, so the caller has to supply a counter.
    params.progress_percent->store(chunk.percent);
    if (chunk.during_run) {
      chunk.during_run();
    }
    // Thrown after the hook, so one chunk can do something in the middle of a run and then fail.
    if (chunk.throws) {
      throw std::runtime_error("inside whisper");
    }
    return chunk.code;
  }

  int full_n_segments_from_state(WhisperState*) override { return static_cast<int>(script().segments.size()); }
  int full_n_tokens_from_state(WhisperState*, int segment) override {
    return static_cast<int>(at(segment).tokens.size());
  }
  float full_get_segment_no_speech_prob_from_state(WhisperState*, int segment) override {
    return at(segment).no_speech;
  }
  std::int64_t full_get_segment_t0_from_state(WhisperState*, int segment) override { return at(segment).t0; }
  std::int64_t full_get_segment_t1_from_state(WhisperState*, int segment) override { return at(segment).t1; }
  const char* full_get_segment_text_from_state(WhisperState*, int segment) override {
    return c_text(at(segment).text);
  }
  int full_get_token_id_from_state(WhisperState*, int segment, int token) override {
    return at(segment).tokens.at(static_cast<std::size_t>(token)).id;
  }
  WhisperTokenData full_get_token_data_from_state(WhisperState*, int segment, int token) override {
    const ScriptedToken& scripted = at(segment).tokens.at(static_cast<std::size_t>(token));
    return {.p = scripted.p, .t0 = scripted.t0, .t1 = scripted.t1, .t_dtw = scripted.t_dtw};
  }
  const char* full_get_token_text_from_state(WhisperContext*, WhisperState*, int segment, int token) override {
    return c_text(at(segment).tokens.at(static_cast<std::size_t>(token)).text);
  }
  // The language id is the index of the chunk itself, which lang_str turns back into that chunk's
  // language: the second run gives id 1, and lang_str(1) reads chunks[1].language.
  int full_lang_id_from_state(WhisperState*) override { return static_cast<int>(current_); }
  const char* lang_str(int id) override { return c_text(chunks.at(static_cast<std::size_t>(id)).language); }

 private:
  const ScriptedChunk& script() const { return chunks.at(current_); }
  const ScriptedSegment& at(int segment) const { return script().segments.at(static_cast<std::size_t>(segment)); }
  // The pointer belongs to the string in the script and is valid as long as that string is not
  // changed or moved.
  static const char* c_text(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

  char context_tag_ = 0;
  char state_tag_ = 0;
  // Before the first run this selects the first chunk, so getters called that early already read
  // its script.
  std::size_t current_ = 0;
};

}  // namespace ml::speech::testing
