#pragma once

// The platform's questions and file panels, answered later on the main thread. The app holds one
// implementation; tests install a scripted one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class App;
class Window;

enum class PromptLevel : std::uint8_t { Info, Warning, Critical };

struct PromptButton {
  enum class Role : std::uint8_t { Confirm, Cancel, Plain };
  std::string label;
  Role role = Role::Plain;
};

// A question over a window. Texts are shown as typed, never as markup.
struct Prompt {
  PromptLevel level = PromptLevel::Info;
  std::string message;
  std::string detail;
  std::vector<PromptButton> buttons;
};

// The index of the chosen button (Escape chooses the cancel button), or nothing when the window
// closed first ("dismissed").
using PromptAnswer = std::function<void(std::optional<std::size_t>)>;

struct OpenPanelOptions {
  bool files = true;
  bool folders = false;
  bool multiple = false;
  std::filesystem::path folder;
  std::string button_text;
};

// The question a save panel asks before it replaces a file of the chosen name, in the user's
// language: the message with "{name}" for the file's name, and its two buttons.
struct ReplaceQuestion {
  std::string message;
  std::string replace;
  std::string cancel;
};

struct SavePanelOptions {
  std::filesystem::path folder;
  std::string suggested_name;
  // Set on the chosen name before the panel asks whether to replace an existing file.
  std::string required_extension;
  // Extensions (lower case) that stand as they are; empty: only the required one.
  std::vector<std::string> accepted_extensions;
  ReplaceQuestion replace_question;
};

using OpenPanelAnswer = std::function<void(std::optional<std::vector<std::filesystem::path>>)>;
using SavePanelAnswer = std::function<void(std::optional<std::filesystem::path>)>;

class Panels {
 public:
  virtual ~Panels() = default;
  virtual void prompt(Window& window, Prompt prompt, PromptAnswer answer) = 0;
  virtual void open_panel(Window& window, OpenPanelOptions options, OpenPanelAnswer answer) = 0;
  virtual void save_panel(Window& window, SavePanelOptions options, SavePanelAnswer answer) = 0;
};

void set_panels(App& app, std::shared_ptr<Panels> panels);
Panels& panels(App& app);

// The file name with the required extension: kept when its lower-cased extension is required or
// accepted, else the extension is set (replacing another one).
std::filesystem::path with_required_extension(const std::filesystem::path& path, const SavePanelOptions& options);

}  // namespace ui
