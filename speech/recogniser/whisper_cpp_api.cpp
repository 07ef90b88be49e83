// The binding to whisper.cpp, built only when CMake found a usable installation.
#include <ggml.h>
#include <whisper.h>

#include <atomic>

#include "speech/recogniser/whisper_api.h"


namespace ml::speech {
namespace {

// Adapts WhisperApi to whisper.cpp by casting its opaque handles to the library's own pointer
// types and back, so a handle is carried through and not looked into. Settings start from the
// library's defaults and are overwritten field by field before each open or run. Log text goes
// through one process-wide atomic hook, because the library's log callback is a plain function
// pointer, while progress goes through the callback's user pointer into the counter the caller
// supplied. system_whisper_api hands out the one shared instance of the binding.
whisper_context* raw(WhisperContext* context) { return reinterpret_cast<whisper_context*>(context); }
whisper_state* raw(WhisperState* state) { return reinterpret_cast<whisper_state*>(state); }

// Atomic because the library may log from a worker thread while another thread stores the hook.
std::atomic<WhisperLogHook> installed_hook{nullptr};

// The hook is loaded once into a local, so the pointer tested is the pointer called. Until a hook
// is stored, messages are dropped. The level is passed on as ggml's plain number, which keeps
// ggml's types out of WhisperApi.
void forward_log(ggml_log_level level, const char* text, void* /*user_data*/) {
  if (const WhisperLogHook hook = installed_hook.load()) {
    hook(static_cast<int>(level), text);
  }
}

// Runs inside whisper_full_with_state on the thread that does the recognition, hence the atomic:
// another thread can read the percentage meanwhile. The user pointer must be the counter from
// WhisperFullParams::progress_percent, so a run through this binding needs that field set and the
// counter alive until the run returns.
void store_progress(whisper_context* /*context*/, whisper_state* /*state*/, int percent, void* user_data) {
  static_cast<std::atomic<int>*>(user_data)->store(percent);
}

class WhisperCppApi final : public WhisperApi {
 public:
  void set_log_hooks(WhisperLogHook hook) override {
    // Stored before the callbacks are registered, so that a message logged during or right after
    // registration already finds its hook.
    installed_hook.store(hook);
    ggml_log_set(&forward_log, nullptr);
    whisper_log_set(&forward_log, nullptr);
  }

  WhisperContext* init_from_file_with_params_no_state(const char* path, const WhisperContextParams& ours) override {
    // Fields not assigned below keep the library's own defaults, so a newly added library option
    // needs no change here until the recogniser wants to set it.
    whisper_context_params params = whisper_context_default_params();
    params.use_gpu = ours.use_gpu;
    params.flash_attn = ours.flash_attn;
    params.gpu_device = ours.gpu_device;
    params.dtw_token_timestamps = ours.dtw_token_timestamps;
    params.dtw_aheads_preset = static_cast<whisper_alignment_heads_preset>(ours.dtw_aheads_preset);
    params.dtw_n_top = ours.dtw_n_top;
    // The pointer to custom alignment heads is null, which fits only a count of 0; a caller that
    // wants custom heads would need a way to pass them as well.
    params.dtw_aheads = {ours.dtw_aheads_count, nullptr};
    params.dtw_mem_size = ours.dtw_mem_size;
    return reinterpret_cast<WhisperContext*>(whisper_init_from_file_with_params_no_state(path, params));
  }
  void free(WhisperContext* context) override { whisper_free(raw(context)); }
  WhisperState* init_state(WhisperContext* context) override {
    return reinterpret_cast<WhisperState*>(whisper_init_state(raw(context)));
  }
  void free_state(WhisperState* state) override { whisper_free_state(raw(state)); }
  int token_eot(WhisperContext* context) override { return whisper_token_eot(raw(context)); }

  int full_with_state(WhisperContext* context, WhisperState* state, const WhisperFullParams& ours,
                      const float* samples, int n_samples) override {
    // The strategy is chosen first because the defaults depend on it; the beam settings below then
    // replace those of the beam search strategy.
    whisper_full_params params = whisper_full_default_params(static_cast<whisper_sampling_strategy>(ours.strategy));
    params.beam_search.beam_size = ours.beam_size;
    params.beam_search.patience = ours.patience;
    params.n_threads = ours.n_threads;
    params.print_special = ours.print_special;
    params.print_progress = ours.print_progress;
    params.print_realtime = ours.print_realtime;
    params.print_timestamps = ours.print_timestamps;
    params.token_timestamps = ours.token_timestamps;
    params.suppress_blank = ours.suppress_blank;
    // Borrowed, not copied: the string in `ours` must stay alive and unchanged until the call
    // returns, which holds as long as the caller keeps its params through this blocking call.
    params.language = ours.language.c_str();
    params.progress_callback = &store_progress;
    params.progress_callback_user_data = ours.progress_percent;
    return whisper_full_with_state(raw(context), raw(state), params, samples, n_samples);
  }

  int full_n_segments_from_state(WhisperState* state) override { return whisper_full_n_segments_from_state(raw(state)); }
  int full_n_tokens_from_state(WhisperState* state, int segment) override {
    return whisper_full_n_tokens_from_state(raw(state), segment);
  }
  float full_get_segment_no_speech_prob_from_state(WhisperState* state, int segment) override {
    return whisper_full_get_segment_no_speech_prob_from_state(raw(state), segment);
  }
  std::int64_t full_get_segment_t0_from_state(WhisperState* state, int segment) override {
    return whisper_full_get_segment_t0_from_state(raw(state), segment);
  }
  std::int64_t full_get_segment_t1_from_state(WhisperState* state, int segment) override {
    return whisper_full_get_segment_t1_from_state(raw(state), segment);
  }
  const char* full_get_segment_text_from_state(WhisperState* state, int segment) override {
    return whisper_full_get_segment_text_from_state(raw(state), segment);
  }
  int full_get_token_id_from_state(WhisperState* state, int segment, int token) override {
    return whisper_full_get_token_id_from_state(raw(state), segment, token);
  }
  WhisperTokenData full_get_token_data_from_state(WhisperState* state, int segment, int token) override {
    const whisper_token_data data = whisper_full_get_token_data_from_state(raw(state), segment, token);
    // Copies only the four fields the interface carries; times stay in hundredths of a second and
    // a negative t_dtw still means absent.
    return {.p = data.p, .t0 = data.t0, .t1 = data.t1, .t_dtw = data.t_dtw};
  }
  const char* full_get_token_text_from_state(WhisperContext* context, WhisperState* state, int segment,
                                             int token) override {
    return whisper_full_get_token_text_from_state(raw(context), raw(state), segment, token);
  }
  int full_lang_id_from_state(WhisperState* state) override { return whisper_full_lang_id_from_state(raw(state)); }
  const char* lang_str(int id) override { return whisper_lang_str(id); }
};

}  // namespace

std::shared_ptr<WhisperApi> system_whisper_api() {
  // A function-local static is built once even under concurrent first calls. One instance also
  // means one once_flag, so the log hooks are installed once for the process and not once per
  // opened model.
  static const std::shared_ptr<WhisperApi> api = std::make_shared<WhisperCppApi>();
  return api;
}

bool recogniser_built() { return true; }

}  // namespace ml::speech
