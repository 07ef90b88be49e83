/*
 * Turns a task number from the start screen into the guided tour shown for it. start_task_of reads
 * kStartTasks and kTourSteps at the same index, so a task added, removed or moved in one table
 * needs the same change in the other. The step tables hold pointers to members of EditorTexts
 * instead of words, and task_tour looks the words up when it runs. A StartTask only views its
 * steps, which lie in constant arrays that last as long as the program, while a TaskTour owns its
 * strings.
 */
#include "editor/actions/start_tasks.h"

#include <array>
#include <string>

namespace sound_app::editor {
namespace {

using T = l10n::EditorTexts;

constexpr std::array<StartTaskStep, 4> kCleanPodcast{{{"open", &T::task_step_open_recording},
                                                      {"fix", &T::task_step_fix},
                                                      {"listen", &T::task_step_listen},
                                                      {"export", &T::task_step_export}}};
constexpr std::array<StartTaskStep, 4> kVoiceover{{{"record", &T::task_step_record},
                                                   {"trim", &T::task_step_trim},
                                                   {"loudness", &T::task_step_loudness},
                                                   {"export", &T::task_step_export}}};
constexpr std::array<StartTaskStep, 4> kInterview{{{"open", &T::task_step_open_recording},
                                                   {"marker", &T::task_step_marker},
                                                   {"cut", &T::task_step_cut},
                                                   {"export", &T::task_step_export}}};
// The array size counts the steps and must follow them: one step too many does not compile, and
// one too few leaves an empty last step whose null text pointer task_tour would follow.
constexpr std::array<StartTaskStep, 5> kRingtone{{{"open", &T::task_step_open_song},
                                                  {"select", &T::task_step_select},
                                                  {"crop", &T::task_step_crop},
                                                  {"fade", &T::task_step_fade},
                                                  {"export", &T::task_step_export}}};
constexpr std::array<StartTaskStep, 4> kNoise{{{"open", &T::task_step_open_recording},
                                               {"learn", &T::task_step_learn},
                                               {"reduce", &T::task_step_reduce},
                                               {"export", &T::task_step_export}}};
constexpr std::array<StartTaskStep, 4> kLoudness{{{"open", &T::task_step_open_recording},
                                                  {"analyze", &T::task_step_analyze},
                                                  {"loudness", &T::task_step_loudness},
                                                  {"export", &T::task_step_export}}};
constexpr std::array<StartTaskStep, 4> kMusicUnderSpeech{{{"voice", &T::task_step_voice},
                                                          {"music", &T::task_step_music},
                                                          {"duck", &T::task_step_duck},
                                                          {"export", &T::task_step_export}}};
// Tours differ in length, here two steps against five for kRingtone, which is why kTourSteps holds
// spans and not arrays of one size.
constexpr std::array<StartTaskStep, 2> kBatch{{{"files", &T::task_step_files}, {"start", &T::task_step_start}}};
constexpr std::array<StartTaskStep, 2> kTone{{{"generate", &T::task_step_generate}, {"export", &T::task_step_export}}};

// Each task's tour, in the order of the start screen's tasks.
constexpr std::array<std::span<const StartTaskStep>, kStartTaskCount> kTourSteps{
    {kCleanPodcast, kVoiceover, kInterview, kRingtone, kNoise, kLoudness, kMusicUnderSpeech, kBatch, kTone}};

}  // namespace

std::optional<StartTask> start_task_of(std::uint8_t kind) {
  // One check covers both tables, as kTourSteps takes its size from kStartTasks: kind 8 gives
  // kTone, 9 gives none.
  if (kind >= kStartTasks.size()) return std::nullopt;
  const StartEntryTexts& task = kStartTasks[kind];
  return StartTask{task.id, task.title, task.description, kTourSteps[kind]};
}

TaskTour task_tour(const StartTask& task) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  TaskTour tour{"sound-" + std::string(task.id), std::string(texts.*task.title), {}};
  // The words are copied, so a tour already built keeps its language; a change of language shows
  // only in a tour built afterwards.
  for (const StartTaskStep& step : task.steps) tour.steps.push_back({std::string(step.anchor), std::string(texts.*step.text)});
  return tour;
}

}  // namespace sound_app::editor
