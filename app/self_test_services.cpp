#include "app/self_test_services.h"

#include "audio/decode.h"
#include "audio/export/export_to_file.h"
#include "audio/pcm_header.h"
#include "dsp/offline/demo_voice.h"
#include "dsp/offline/effect_offline.h"
#include "dsp/offline/loudness_match.h"

namespace sound_app::app {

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
  return services;
}

}  // namespace sound_app::app
