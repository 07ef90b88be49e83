#pragma once

// The application's model manager, on the main thread: which models the application offers,
// which downloads run and how far they are, which windows wait for a model, whether a
// download question is on screen, and the GPU setting.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "speech/jobs/job_thread.h"
#include "speech/jobs/jobs.h"
#include "speech/manager/model_host.h"
#include "speech/model_environment.h"

namespace ml {

struct Downloading {
  float progress = 0.0F;
  bool operator==(const Downloading&) const = default;
};
struct DownloadFailed {
  std::string message;
  bool operator==(const DownloadFailed&) const = default;
};
using DownloadState = std::variant<Downloading, DownloadFailed>;

// Called once when the model's download ends (ready: it is there now), in the waiter's window.
using WaiterCallback = std::function<void(bool ready, WindowHandle window)>;

struct Waiter {
  WindowHandle window = 0;
  WaiterCallback callback;
};

class ModelManager {
 public:
  ModelManager(ModelHost& host, ModelEnvironment environment,
               doc::jobs::ThreadStarter start_thread = &pthread_create);
  ~ModelManager();
  ModelManager(const ModelManager&) = delete;
  ModelManager& operator=(const ModelManager&) = delete;

  // The application's manager, made on the first call with the installed environment; every
  // call tells the manager's observers.
  static ModelManager& global(ModelHost& host);

  // Start-up: offers the three speech models and starts the catalogue listing in the background.
  void register_local_models();

  const std::vector<std::string>& listed() const;
  void list(std::string model_id);
  // The listed models in order, each followed by the model it needs unless that is listed already.
  std::vector<const Model*> listed_models() const;

  // The GPU setting as last set in this process (ModelSettings reads and writes it).
  std::optional<bool> gpu_setting() const;
  void remember_gpu_setting(bool enabled);
  const ModelEnvironment& environment() const;
  ModelHost& host() const;

  // Starts the model's download unless it runs already, no such model exists or there is no
  // models folder.
  void start_download(std::string_view model_id);
  // The action that cancels the model's running download, if one runs.
  std::function<void()> cancel_action(std::string_view model_id) const;
  // Unless the model is downloaded or not made for here: waits for it in `window` and, unless
  // the question is open or a download runs, asks whether to download it.
  void ask_to_download(std::string_view model_id, WindowHandle window, WaiterCallback on_ready = {});
  void delete_model(std::string_view model_id);

  std::optional<DownloadState> download_state(std::string_view model_id) const;
  bool is_asking(std::string_view model_id) const;
  std::size_t waiter_count(std::string_view model_id) const;
  // The registry of the downloads, made by the first download.
  const doc::jobs::Jobs* jobs() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace ml
