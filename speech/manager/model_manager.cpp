/*
 * Takes a model download from the question to its outcome and keeps the state of both in a shared
 * State. ask_to_download stores a waiter and prompts; a yes leads to start_download, which spawns
 * a job thread and subscribes to its progress and result. Both return as work posted to the main
 * thread, where the follow methods update the maps, redraw windows and run the waiters. State has
 * no lock, so its maps depend on being used from one thread. The posted work holds weak pointers
 * and does nothing once the State is gone.
 */
#include "speech/manager/model_manager.h"

#include <algorithm>

#include "base/fill_placeholders.h"
#include "base/log.h"
#include "speech/download/download_job.h"
#include "speech/jobs/outcome_channel.h"
#include "speech/listings/model_listing.h"
#include "speech/manager/model_resolution.h"
#include "speech/model_texts.h"
#include "speech/models/model_files.h"
#include "texts/lookup.h"

namespace ml {
namespace {

using doc::jobs::JobOutcome;

constexpr const char* kLocalModels[] = {"speech-base", "speech-small", "speech-best"};

}  // namespace

// Held by shared_ptr so that callbacks can take weak pointers to it. The host is kept by reference
// and must outlive the manager and any job that can still post to it.
struct ModelManager::State : std::enable_shared_from_this<State> {
  State(ModelHost& host, ModelEnvironment environment, doc::jobs::ThreadStarter start_thread)
      : host(host), environment(std::move(environment)), start_thread(start_thread) {}

  // Ties a model to the job whose progress its download entry shows.
  struct Follower {
    std::string model_id;
    std::uint64_t job_id;
  };

  ModelHost& host;
  const ModelEnvironment environment;
  const doc::jobs::ThreadStarter start_thread;

  std::vector<std::string> listed;
  // A finished or cancelled download has its entry erased; a failed one stays as DownloadFailed
  // until a new start replaces it.
  std::map<std::string, DownloadState, std::less<>> downloads;
  std::map<std::string, std::function<void()>, std::less<>> cancels;
  // Callers waiting for an answer or a download, by model id. A model's list is taken out whole
  // before its callbacks run.
  std::map<std::string, std::vector<Waiter>, std::less<>> waiters;
  std::set<std::string, std::less<>> asking;
  // Empty until the first download starts, then kept for the later ones.
  std::optional<doc::jobs::Jobs> jobs;
  std::optional<bool> gpu;
  std::vector<Follower> progress_followers;

  bool is_downloading(std::string_view model_id) const {
    const auto found = downloads.find(model_id);
    return found != downloads.end() && std::holds_alternative<Downloading>(found->second);
  }

  void make_jobs() {
    jobs.emplace();
    std::weak_ptr<State> weak = weak_from_this();
    ModelHost& main_thread = host;
    // The hook runs on the thread that sends, so it does no more than post; the State is locked
    // and used on the main thread. A strong pointer here would form a cycle, since the State owns
    // the channel that holds the hook.
    jobs->notify_receiver().set_wake_hook([weak, &main_thread] {
      main_thread.post([weak] {
        if (auto state = weak.lock()) {
          state->follow_download_progress();
        }
      });
    });
  }

  // Every notification wakes the progress followers; each reads its own job from a snapshot.
  void follow_download_progress() {
    // The ids are drained and not looked at, so one snapshot serves a whole burst. If three ids
    // cause three posts, the first may empty the queue and the other two return without a redraw.
    bool woken = false;
    while (jobs->notify_receiver().try_receive()) {
      woken = true;
    }
    if (!woken) {
      return;
    }
    const auto rows = jobs->snapshot();
    // A follower ends when its job has left the registry or its model is no longer downloading, so
    // a late notification cannot turn a failed download back into a running one.
    std::erase_if(progress_followers, [&](const Follower& follower) {
      const auto row = std::ranges::find(rows, follower.job_id, &doc::jobs::JobSnapshot::id);
      const auto download = downloads.find(follower.model_id);
      if (row == rows.end() || download == downloads.end() ||
          !std::holds_alternative<Downloading>(download->second)) {
        return true;
      }
      download->second = Downloading{row->progress};
      host.redraw_all_windows();
      return false;
    });
  }

  void run_waiters(std::vector<Waiter> list, bool ready) {
    for (Waiter& waiter : list) {
      // Checked just before each callback, because an earlier callback may have closed the window.
      if (host.window_is_open(waiter.window) && waiter.callback) {
        waiter.callback(ready, waiter.window);
      }
    }
  }

  void follow_download_outcome(const std::string& model_id, JobOutcome outcome) {
    // The cancel action and the waiter list are taken out before any callback runs, so a callback
    // that asks for the same model again starts a new list instead of changing the one being
    // walked.
    cancels.erase(model_id);
    std::vector<Waiter> woken;
    if (const auto found = waiters.find(model_id); found != waiters.end()) {
      woken = std::move(found->second);
      waiters.erase(found);
    }
    const l10n::ModelTexts& texts = l10n::texts<l10n::ModelTexts>();
    if (outcome.is_done()) {
      downloads.erase(model_id);
      host.show_notice({ui::fill_placeholders(texts.model_ready, {{"name", model_description(model_id).first}}), false});
      run_waiters(std::move(woken), true);
    } else if (outcome.is_cancelled()) {
      downloads.erase(model_id);
      run_waiters(std::move(woken), false);
    } else {
      // A Running outcome would also land here, and would be recorded as a failure with an empty
      // message.
      const std::string message = outcome.failure() != nullptr ? *outcome.failure() : std::string();
      downloads.insert_or_assign(model_id, DownloadFailed{message});
      // The notice depends on the lower-case word "checksum" in the failure's text, so rewording
      // that message where it is made changes what the user sees.
      host.show_notice({message.find("checksum") != std::string::npos
                            ? std::string(texts.model_download_damaged)
                            : ui::fill_placeholders(texts.model_download_unfinished, {{"reason", message}}),
                        true});
      run_waiters(std::move(woken), false);
    }
    host.redraw_all_windows();
  }

  void start_download(std::string_view model_id);
  void answer_question(const std::string& model_id, std::optional<std::size_t> answer);
};

void ModelManager::State::start_download(std::string_view model_id) {
  const std::optional<std::filesystem::path>& models_dir = environment.models_dir;
  const std::string base_url = environment.catalog->base_url;
  const Model* model = find_model(environment.models(), model_id);
  // An earlier failure does not block a new try: is_downloading is false for DownloadFailed, and
  // the entry is overwritten below.
  if (model == nullptr || !models_dir || is_downloading(model_id)) {
    return;
  }
  if (!jobs) {
    make_jobs();
  }
  const std::string id(model_id);
  downloads.insert_or_assign(id, Downloading{0.0F});
  // A copy, because the job thread uses it while this function has long returned. If the needed
  // model is not in the catalogue this stays empty and the download goes ahead without it.
  std::optional<Model> needed;
  if (model->needs) {
    if (const Model* found = find_model(environment.models(), *model->needs)) {
      needed = *found;
    }
  }
  const std::string job_name = "download " + id;
  auto job = jobs->add(job_name);
  auto [outcome_sender, outcome_receiver] = doc::jobs::make_outcome_channel<JobOutcome>();
  ModelDownload download{download_user_agent(environment),
                         *models_dir,
                         base_url,
                         *model,
                         std::move(needed),
                         environment.platform_key,
                         environment.ca_file,
                         job,
                         jobs->notify_sender(),
                         std::move(outcome_sender)};
  // If the thread cannot start, the body is dropped along with the channel's one sender. The
  // channel then closes empty, and recv_outcome below delivers a failure that clears the entries
  // and wakes the waiters.
  doc::jobs::spawn_job_thread(
      job_name, [download = std::move(download)]() mutable { download_model_job(std::move(download)); },
      start_thread);
  // The copied registry shares its list with the original, so the action still works if it
  // outlives the manager. It only raises the job's flag; the download entry stays until the
  // outcome arrives.
  cancels.insert_or_assign(id, [registry = *jobs, job_id = job->id()]() mutable { registry.cancel(job_id); });
  host.redraw_all_windows();
  progress_followers.push_back({id, job->id()});
  std::weak_ptr<State> weak = weak_from_this();
  // Subscribed after the cancel action is stored, so that follow_download_outcome finds it to
  // erase however soon the result comes.
  doc::jobs::recv_outcome<JobOutcome>(host, std::move(outcome_receiver), [weak, id](JobOutcome outcome) {
    if (auto state = weak.lock()) {
      state->follow_download_outcome(id, std::move(outcome));
    }
  });
}

void ModelManager::State::answer_question(const std::string& model_id, std::optional<std::size_t> answer) {
  asking.erase(model_id);
  // Index 0 is the download button, which ask_to_download lists first. An empty answer never
  // equals 0, so a prompt that went away counts as a no. After a yes the waiters stay queued for
  // the outcome.
  if (answer == 0) {
    start_download(model_id);
    return;
  }
  std::vector<Waiter> woken;
  if (const auto found = waiters.find(model_id); found != waiters.end()) {
    woken = std::move(found->second);
    waiters.erase(found);
  }
  run_waiters(std::move(woken), false);
}

ModelManager::ModelManager(ModelHost& host, ModelEnvironment environment, doc::jobs::ThreadStarter start_thread)
    : state_(std::make_shared<State>(host, std::move(environment), start_thread)) {}

ModelManager::~ModelManager() = default;

ModelManager& ModelManager::global(ModelHost& host) {
  // Built once, with the host of the first call; a later call uses its argument just to notify
  // observers.
  static ModelManager manager(host, model_environment());
  host.notify_manager_observers();
  return manager;
}

void ModelManager::register_local_models() {
  for (const char* id : kLocalModels) {
    if (std::ranges::find(state_->listed, id) == state_->listed.end()) {
      state_->listed.emplace_back(id);
    }
  }
  if (state_->environment.models_dir) {
    // The work gets its own copy of the environment, since it may still run after the manager is
    // gone.
    state_->host.run_in_background(
        [environment = state_->environment] { write_model_catalogue(environment, *environment.models_dir); });
  }
}

const std::vector<std::string>& ModelManager::listed() const { return state_->listed; }

void ModelManager::list(std::string model_id) { state_->listed.push_back(std::move(model_id)); }

// Puts the model that a listed one needs right after it, one level deep, and keeps the first place
// of a repeat. If "small" and "best" are listed and both need "base", the result is small, base,
// best. Ids not in the catalogue are skipped.
std::vector<const Model*> ModelManager::listed_models() const {
  const auto& models = state_->environment.models();
  std::vector<const Model*> shown;
  const auto add = [&](const Model* model) {
    if (model != nullptr && std::ranges::find(shown, model) == shown.end()) {
      shown.push_back(model);
    }
  };
  for (const std::string& id : state_->listed) {
    const Model* model = find_model(models, id);
    add(model);
    if (model != nullptr && model->needs) {
      add(find_model(models, *model->needs));
    }
  }
  return shown;
}

std::optional<bool> ModelManager::gpu_setting() const { return state_->gpu; }

void ModelManager::remember_gpu_setting(bool enabled) { state_->gpu = enabled; }

const ModelEnvironment& ModelManager::environment() const { return state_->environment; }

ModelHost& ModelManager::host() const { return state_->host; }

void ModelManager::start_download(std::string_view model_id) { state_->start_download(model_id); }

std::function<void()> ModelManager::cancel_action(std::string_view model_id) const {
  const auto found = state_->cancels.find(model_id);
  // Without a running download this is an empty function, which the caller must test before
  // calling.
  return found == state_->cancels.end() ? nullptr : found->second;
}

void ModelManager::ask_to_download(std::string_view model_id, WindowHandle window, WaiterCallback on_ready) {
  const ModelEnvironment& environment = state_->environment;
  // This return and the next drop on_ready uncalled: a waiter is kept only when a question or a
  // download will answer it.
  if (is_model_downloaded(environment, model_id)) {
    return;
  }
  const Model* model = find_model(environment.models(), model_id);
  if (model == nullptr || !model_available_here(*model, environment.models(), environment.platform_key)) {
    return;
  }
  const std::string id(model_id);
  // One prompt or download serves everyone who asks. A second window asking while the first prompt
  // is open just adds its waiter, and both get the same answer.
  const bool open = state_->asking.contains(model_id) || state_->is_downloading(model_id);
  state_->waiters[id].push_back(Waiter{window, std::move(on_ready)});
  if (open) {
    return;
  }
  state_->asking.insert(id);
  const l10n::ModelTexts& texts = l10n::texts<l10n::ModelTexts>();
  const std::string size =
      format_download_size(model_download_size(*model, environment.models(), environment.platform_key));
  const Prompt question{std::string(model_download_question(id)),
                        ui::fill_placeholders(texts.model_download_detail, {{"size", size}}),
                        {std::string(texts.model_button_download), std::string(texts.model_button_cancel)}};
  std::weak_ptr<State> weak = state_;
  state_->host.prompt(window, question, [weak, id](std::optional<std::size_t> answer) {
    if (auto state = weak.lock()) {
      state->answer_question(id, answer);
    }
  });
}

void ModelManager::delete_model(std::string_view model_id) {
  const Model* model = find_model(state_->environment.models(), model_id);
  if (model != nullptr && state_->environment.models_dir) {
    // The folder is found by the catalogue's name for the model, not by the id passed in.
    if (auto removed = remove_model_folder(*state_->environment.models_dir, model->name); !removed) {
      ORV_LOG_WARN(kManagerLogTarget, "a model could not be deleted: {}", removed.error().message());
    }
  }
  state_->host.redraw_all_windows();
}

std::optional<DownloadState> ModelManager::download_state(std::string_view model_id) const {
  const auto found = state_->downloads.find(model_id);
  return found == state_->downloads.end() ? std::nullopt : std::optional(found->second);
}

bool ModelManager::is_asking(std::string_view model_id) const { return state_->asking.contains(model_id); }

std::size_t ModelManager::waiter_count(std::string_view model_id) const {
  const auto found = state_->waiters.find(model_id);
  return found == state_->waiters.end() ? 0 : found->second.size();
}

// Null until the first download; the pointer leads into the manager's state and must not outlive
// it.
const doc::jobs::Jobs* ModelManager::jobs() const { return state_->jobs ? &*state_->jobs : nullptr; }

}  // namespace ml
