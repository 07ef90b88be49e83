#pragma once

// Document tabs for the tool tests: a mono file at 48 kHz holding one level
// throughout (silence unless told) and a session of one named track.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/history/document_tab.h"

namespace sound_app::ai::testing {

inline document::DocumentTab silent_file_tab(std::uint64_t frames = 240'000, std::string name = "take.wav",
                                             std::vector<session::Marker> markers = {}, float level = 0.0f) {
  dsp::AudioBuffer samples = dsp::AudioBuffer::silent(48000, 1, frames);
  std::ranges::fill(samples.channels[0], level);
  auto audio = std::make_shared<const dsp::AudioBuffer>(std::move(samples));
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{audio, std::make_shared<const std::vector<session::Marker>>(
                                                        std::move(markers))}};
  document::DocumentTab tab =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), std::move(name), {});
  tab.id = 9;
  return tab;
}

inline document::DocumentTab one_track_session_tab(std::string track_name = "Host") {
  session::Session s = session::Session::create(48000);
  session::Track track;
  track.id = 5;
  track.name = std::move(track_name);
  s.tracks.push_back(track);
  document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
  document::DocumentTab tab =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "show", {});
  tab.id = 12;
  return tab;
}

// The labels of the tab's undo steps, oldest first.
inline std::vector<std::string> step_labels(const document::DocumentTab& tab) {
  std::vector<std::string> labels;
  for (const auto& step : tab.history.steps) labels.emplace_back(step.label.text());
  return labels;
}

}  // namespace sound_app::ai::testing
