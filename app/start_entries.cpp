/*
 * Joins the texts of the editor's start tables with requests, and carries such a request out on
 * the editor. Each builder fills a StartRequest, and step_of wraps it with the runner in a shared
 * step, so the editor is touched only when that step is called. run_start_request has the runner's
 * signature and turns a request into one editor call.
 */
#include "app/start_entries.h"

#include <string>

#include "editor/actions/start_tables.h"
#include "texts/lookup.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;
using Kind = StartRequest::Kind;

// The lambda keeps copies of the runner and the request, so the step may outlive the builder's
// arguments.
std::shared_ptr<shell::EditorStep> step_of(const StartRequestRunner& runner, StartRequest request) {
  return std::make_shared<shell::EditorStep>(
      [runner, request](Editor& e, EditorContext& cx) { runner(e, request, cx); });
}

// The table names its title and description as member pointers into EditorTexts. They are resolved
// and copied here, so an entry keeps the language it was built in.
shell::HomeEntry entry_of(const editor::StartEntryTexts& entry, const StartRequestRunner& runner,
                          StartRequest request) {
  const l10n::EditorTexts& texts = l10n::texts<l10n::EditorTexts>();
  return {std::string(entry.id),       std::string(texts.*entry.title), std::string(texts.*entry.description),
          std::string(entry.keywords), std::string(entry.icon),         step_of(runner, request)};
}

}  // namespace

void run_start_request(Editor& e, const StartRequest& request, EditorContext& cx) {
  switch (request.kind) {
    case Kind::Task:
      e.start_task(request.task, cx);
      break;
    case Kind::NewFile:
      e.new_from_preset(request.sample_rate, request.stereo, cx);
      break;
    case Kind::NewSession:
      e.start_new_session(cx);
      break;
    case Kind::NewFileSheet:
      e.start_new_file(cx);
      break;
    case Kind::PodcastSession:
      e.new_podcast_session(cx);
      break;
  }
}

std::vector<shell::HomeEntry> start_tasks(const StartRequestRunner& runner) {
  std::vector<shell::HomeEntry> entries;
  // The row's position is the task's identity: the third row sends task 2, so reordering the table
  // changes what start_task receives.
  for (std::size_t kind = 0; kind < editor::kStartTasks.size(); ++kind) {
    entries.push_back(
        entry_of(editor::kStartTasks[kind], runner, {.kind = Kind::Task, .task = static_cast<std::uint8_t>(kind)}));
  }
  return entries;
}

std::vector<shell::HomeEntry> new_document_presets(const StartRequestRunner& runner) {
  std::vector<shell::HomeEntry> entries;
  for (const editor::NewDocumentPreset& preset : editor::kNewDocumentPresets) {
    // A preset without a file asks for a session, and its rate and stereo flag stay at their
    // unused defaults.
    const StartRequest request =
        preset.file ? StartRequest{.kind = Kind::NewFile, .sample_rate = preset.file->sample_rate, .stereo = preset.file->stereo}
                    : StartRequest{.kind = Kind::NewSession};
    entries.push_back(entry_of(preset.texts, runner, request));
  }
  return entries;
}

std::vector<shell::HomeEntry> start_templates(const StartRequestRunner& runner) {
  return {entry_of(editor::kPodcastTemplate, runner, {.kind = Kind::PodcastSession})};
}

std::shared_ptr<shell::EditorStep> custom_new_file(const StartRequestRunner& runner) {
  return step_of(runner, {.kind = Kind::NewFileSheet});
}

}  // namespace sound_app::app
