#pragma once

// The start screen's nine tasks as the editor runs them: the start screen's id, title and
// one-line summary of each, with the steps of its guided tour.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "editor/actions/start_tables.h"
#include "editor/actions/task_tour.h"
#include "texts/lookup.h"

namespace sound_app::editor {

using EditorText = std::string_view l10n::EditorTexts::*;

struct StartTaskStep {
  std::string_view anchor;
  EditorText text;
};

struct StartTask {
  std::string_view id;
  EditorText title;
  EditorText summary;
  std::span<const StartTaskStep> steps;
};

inline constexpr std::uint8_t kStartTaskCount = kStartTasks.size();

// The task of `kind`, 0 to 8; none for any other kind.
std::optional<StartTask> start_task_of(std::uint8_t kind);

// The task's tour in the current language: the id "sound-{id}", the title and the steps.
TaskTour task_tour(const StartTask& task);

}  // namespace sound_app::editor
