#pragma once

// The calls the recogniser makes into whisper.cpp and ggml, as one interface: the real binding
// forwards each to the library of the same name (whisper_cpp_api.cpp), tests script it. Times
// are whisper's own, in hundredths of a second.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace ml::speech {

struct WhisperContext;  // whisper_context
struct WhisperState;    // whisper_state

inline constexpr std::size_t kDtwMemoryBytes = 134'217'728;
inline constexpr int kBeamSearch = 1;  // WHISPER_SAMPLING_BEAM_SEARCH

struct WhisperContextParams {
  bool use_gpu = true;
  bool flash_attn = false;
  int gpu_device = 0;
  bool dtw_token_timestamps = false;
  int dtw_aheads_preset = 0;
  int dtw_n_top = -1;
  std::size_t dtw_aheads_count = 0;  // no custom alignment heads
  std::size_t dtw_mem_size = kDtwMemoryBytes;

  bool operator==(const WhisperContextParams&) const = default;
};

// The fields a run sets on top of whisper_full_default_params(strategy).
struct WhisperFullParams {
  int strategy = kBeamSearch;
  int beam_size = 5;
  float patience = -1.0F;
  int n_threads = 4;
  bool print_special = false;
  bool print_progress = false;
  bool print_realtime = false;
  bool print_timestamps = false;
  bool token_timestamps = true;
  bool suppress_blank = true;
  std::string language{};  // a two-letter code or "auto"
  // Where whisper's progress callback stores its percentage.
  std::atomic<int>* progress_percent = nullptr;
};

struct WhisperTokenData {
  float p = 0.0F;
  std::int64_t t0 = 0;
  std::int64_t t1 = 0;
  std::int64_t t_dtw = -1;  // negative when absent
};

// ggml's level numbers: 1 debug, 2 info, 3 warn, 4 error, 5 continuation.
using WhisperLogHook = void (*)(int level, const char* text);

class WhisperApi {
 public:
  virtual ~WhisperApi() = default;

  // ggml_log_set, then whisper_log_set, each with a null user pointer.
  virtual void set_log_hooks(WhisperLogHook hook) = 0;
  virtual WhisperContext* init_from_file_with_params_no_state(const char* path,
                                                              const WhisperContextParams& params) = 0;
  virtual void free(WhisperContext* context) = 0;
  virtual WhisperState* init_state(WhisperContext* context) = 0;
  virtual void free_state(WhisperState* state) = 0;
  virtual int token_eot(WhisperContext* context) = 0;
  virtual int full_with_state(WhisperContext* context, WhisperState* state, const WhisperFullParams& params,
                              const float* samples, int n_samples) = 0;
  virtual int full_n_segments_from_state(WhisperState* state) = 0;
  virtual int full_n_tokens_from_state(WhisperState* state, int segment) = 0;
  virtual float full_get_segment_no_speech_prob_from_state(WhisperState* state, int segment) = 0;
  virtual std::int64_t full_get_segment_t0_from_state(WhisperState* state, int segment) = 0;
  virtual std::int64_t full_get_segment_t1_from_state(WhisperState* state, int segment) = 0;
  virtual const char* full_get_segment_text_from_state(WhisperState* state, int segment) = 0;
  virtual int full_get_token_id_from_state(WhisperState* state, int segment, int token) = 0;
  virtual WhisperTokenData full_get_token_data_from_state(WhisperState* state, int segment, int token) = 0;
  virtual const char* full_get_token_text_from_state(WhisperContext* context, WhisperState* state, int segment,
                                                     int token) = 0;
  virtual int full_lang_id_from_state(WhisperState* state) = 0;
  virtual const char* lang_str(int id) = 0;

  // Runs `install` the first time only, even when two threads ask at once.
  template <class F>
  void once_for_log_hooks(F&& install) {
    std::call_once(log_hooks_installed_, std::forward<F>(install));
  }

 private:
  std::once_flag log_hooks_installed_;
};

// whisper.cpp as this build has it: null when the build has no speech recognition.
std::shared_ptr<WhisperApi> system_whisper_api();

// Whether this build holds the binding to whisper.cpp.
bool recogniser_built();

}  // namespace ml::speech
