/*
 * Fills the self test's table of operations with the program's real functions. Most entries point
 * straight at a function of another subsystem. The two demo session entries are wrapped here
 * because they chain several steps, stop at the first one that fails and turn its error into a
 * plain string. Both work in a folder chosen by the caller.
 */
#include "app/self_test_services.h"

#include <fmt/format.h>

#include "app/demo_session.h"
#include "audio/batch/batch_job.h"
#include "audio/decode.h"
#include "audio/export/export_to_file.h"
#include "audio/media_cache.h"
#include "audio/pcm_header.h"
#include "document/session_file/open_session_file.h"
#include "dsp/offline/demo_voice.h"
#include "dsp/offline/effect_offline.h"
#include "dsp/offline/loudness_match.h"
#include "engine/render.h"

namespace sound_app::app {

namespace {

std::expected<dsp::AudioBuffer, std::string> mix_demo_session(const std::filesystem::path& folder) {
  const auto session = build_demo_session(folder, program_demo_writers());
  if (!session) {
    return std::unexpected(session.error());
  }
  audio::MediaCache cache;
  const audio::MediaLoadReport loaded = cache.load_missing(session->media, std::nullopt, session::AudioLimits{});
  // Missing and failed sounds count alike: 1 missing and 2 failed give "3 sounds were not found".
  // Stopping here keeps an incomplete mix from passing as a result.
  if (const std::size_t lost = loaded.missing.size() + loaded.failed.size(); lost > 0) {
    return std::unexpected(fmt::format("{} sounds were not found", lost));
  }
  // The locked view needs a name of its own, because the render reads the sounds through it and it
  // has to last until that call returns.
  const auto locked = cache.lock();
  auto mix = engine::render_session_range(*session, *locked, engine::RenderOptions{},
                                          [](float) { return true; });
  if (!mix) {
    return std::unexpected(mix.error().message());
  }
  // The buffer is moved out because the render's result has another error type and cannot be
  // returned as it is; the move avoids copying the samples.
  return std::move(*mix);
}

std::expected<ReopenedCounts, std::string> reopen_demo_session(const std::filesystem::path& folder) {
  const auto path = write_demo_session(folder, program_demo_writers());
  if (!path) {
    return std::unexpected(path.error());
  }
  const auto tab = document::open_session_file(*path);
  if (!tab) {
    return std::unexpected(audio::english_open_error_text(tab.error()));
  }
  // The pointer reaches into `tab`, which must outlive it. It is null when the document holds
  // something other than a session; that is no error here, and the caller sees two zero counts.
  const auto* session = std::get_if<session::Session>(&tab->history.current_step().document.body);
  if (session == nullptr) {
    return ReopenedCounts{};
  }
  return ReopenedCounts{session->tracks.size(), session->markers.size()};
}

}  // namespace

SelfTestServices build_self_test_services() {
  SelfTestServices services;
  services.write_compressed_audio = audio::write_compressed_audio;
  services.check_pcm_header = audio::check_pcm_header;
  services.decode_stream = audio::decode_stream;
  services.apply_effect_offline = dsp::apply_effect_offline;
  services.apply_loudness_match = dsp::apply_loudness_match;
  services.measure_loudness = dsp::measure_loudness;
  services.attenuate_spectral_region = dsp::attenuate_spectral_region;
  services.synth_demo_voice = dsp::synth_demo_voice;
  services.mix_demo_session = mix_demo_session;
  services.reopen_demo_session = reopen_demo_session;
  return services;
}

}  // namespace sound_app::app
