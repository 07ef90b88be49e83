#pragma once

// The start screen's guided tasks, new-document presets and document template, in the order the
// start screen shows them. A task's position in `kStartTasks` is its kind, the number
// `Editor::start_task` takes; its id names its tour ("sound-" + id).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "texts/text_groups.h"

namespace sound_app::editor {

struct StartEntryTexts {
  std::string_view id;
  std::string_view l10n::EditorTexts::*title;
  std::string_view l10n::EditorTexts::*description;
  // Words the search reads besides the title and the description, the same in every language.
  std::string_view keywords;
  std::string_view icon;
};

inline constexpr std::array<StartEntryTexts, 9> kStartTasks{{
    {"clean-podcast", &l10n::EditorTexts::task_clean_podcast, &l10n::EditorTexts::task_clean_podcast_summary,
     "repair restore enhance essential sound", "icons/brush-cleaning.svg"},
    {"voiceover", &l10n::EditorTexts::task_voiceover, &l10n::EditorTexts::task_voiceover_summary,
     "record microphone narration", "icons/mic.svg"},
    {"interview", &l10n::EditorTexts::task_interview, &l10n::EditorTexts::task_interview_summary,
     "edit cut trim markers", "icons/scissors.svg"},
    {"ringtone", &l10n::EditorTexts::task_ringtone, &l10n::EditorTexts::task_ringtone_summary, "crop fade mp3 m4r",
     "icons/bell.svg"},
    {"noise", &l10n::EditorTexts::task_noise, &l10n::EditorTexts::task_noise_summary, "noise reduction denoise hiss",
     "icons/wind.svg"},
    {"loudness", &l10n::EditorTexts::task_streaming, &l10n::EditorTexts::task_streaming_summary,
     "lufs normalize spotify youtube", "icons/gauge.svg"},
    {"music-under-speech", &l10n::EditorTexts::task_ducking, &l10n::EditorTexts::task_ducking_summary,
     "ducking multitrack mix", "icons/music.svg"},
    {"batch", &l10n::EditorTexts::task_batch, &l10n::EditorTexts::task_batch_summary, "batch convert many files",
     "icons/layers.svg"},
    {"tone", &l10n::EditorTexts::task_test_tone, &l10n::EditorTexts::task_test_tone_summary,
     "generate sine noise dtmf", "icons/audio-waveform.svg"},
}};

// The empty single file a preset makes.
struct NewFileFormat {
  std::uint32_t sample_rate = 0;
  bool stereo = false;
};

struct NewDocumentPreset {
  StartEntryTexts texts;
  // None: a multitrack session, chosen on the new-session sheet.
  std::optional<NewFileFormat> file;
};

inline constexpr std::array<NewDocumentPreset, 3> kNewDocumentPresets{{
    {{"voice", &l10n::EditorTexts::doc_preset_voice, &l10n::EditorTexts::doc_preset_voice_detail, "mono speech",
      "icons/mic.svg"},
     NewFileFormat{48'000, false}},
    {{"music", &l10n::EditorTexts::doc_preset_music, &l10n::EditorTexts::doc_preset_music_detail, "stereo song",
      "icons/music.svg"},
     NewFileFormat{44'100, true}},
    {{"session", &l10n::EditorTexts::multitrack_session, &l10n::EditorTexts::doc_preset_podcast_detail,
      "multitrack mix", "icons/audio-lines.svg"},
     std::nullopt},
}};

// The podcast episode, opened as a new session by `Editor::new_podcast_session`.
inline constexpr StartEntryTexts kPodcastTemplate{"template-podcast", &l10n::EditorTexts::template_podcast_title,
                                                  &l10n::EditorTexts::template_podcast_description,
                                                  "podcast episode host guest", "icons/mic.svg"};

}  // namespace sound_app::editor
