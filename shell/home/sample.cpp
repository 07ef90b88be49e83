/*
 * Builds the list of built-in samples from scratch on each call, pairing texts in the current
 * language with file bytes and pictures from the assets. An entry goes through Sample::make, which
 * fills everything but the companions. The id given to make is also the key its picture is fetched
 * by, so the two have to change together.
 */
#include "shell/home/sample.h"

#include <utility>

#include "shell/home/learning_assets.h"
#include "texts/lookup.h"

namespace shell::home {

// The four texts are taken by value and moved in, so the sample owns them. The file name, document
// and picture are kept as views, so the memory behind them has to outlive the sample and its
// copies.
Sample Sample::make(std::string id, std::string title, std::string summary, std::string detail,
                    std::string_view file_name, std::span<const std::uint8_t> bytes,
                    std::span<const std::uint8_t> picture) {
  return Sample{.id = std::move(id),
                .title = std::move(title),
                .summary = std::move(summary),
                .detail = std::move(detail),
                .file_name = file_name,
                .bytes = bytes,
                .companions = {},
                .picture = picture,
                .flag = false};
}

std::vector<Sample> built_in_samples() {
  const l10n::EditorTexts& t = l10n::texts<l10n::EditorTexts>();
  const auto text = [](std::string_view s) { return std::string(s); };
  std::vector<Sample> samples;
  samples.push_back(Sample::make("two-voices", text(t.sample_dialogue_title), text(t.sample_dialogue_description),
                                 text(t.sample_dialogue_duration), "Dialogue with hum.flac",
                                 assets::dialogue_with_hum_flac(), assets::picture("two-voices")));
  // Kept in a local because make leaves the companions empty; they have to be set before the move
  // into the list.
  Sample podcast = Sample::make("podcast", text(t.sample_podcast_title), text(t.sample_podcast_description),
                                text(t.sample_podcast_duration), "Podcast session.zsound",
                                assets::podcast_session_zsound(), assets::picture("podcast"));
  // These are the names the files get on disk. The piano recording is the same asset as the piano
  // sample's document, which is named "Piano piece.mp3" there.
  podcast.companions = {{"Dialogue.flac", assets::dialogue_flac()}, {"Piano.mp3", assets::piano_piece_mp3()}};
  samples.push_back(std::move(podcast));
  samples.push_back(Sample::make("voiceover", text(t.sample_narration_title), text(t.sample_narration_description),
                                 text(t.sample_narration_duration), "Narration with clicks.flac",
                                 assets::narration_with_clicks_flac(), assets::picture("voiceover")));
  samples.push_back(Sample::make("lecture", text(t.sample_fan_title), text(t.sample_fan_description),
                                 text(t.sample_fan_duration), "Reading with fan noise.flac",
                                 assets::reading_with_fan_noise_flac(), assets::picture("lecture")));
  samples.push_back(Sample::make("piano", text(t.sample_piano_title), text(t.sample_piano_description),
                                 text(t.sample_piano_duration), "Piano piece.mp3", assets::piano_piece_mp3(),
                                 assets::picture("piano")));
  samples.push_back(Sample::make("birds", text(t.sample_birds_title), text(t.sample_birds_description),
                                 text(t.sample_birds_duration), "Birds at dawn.mp3", assets::birds_at_dawn_mp3(),
                                 assets::picture("birds")));
  return samples;
}

}  // namespace shell::home
