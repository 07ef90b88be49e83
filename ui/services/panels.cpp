/*
 * Keeps the app's panels in a global of a type private to this file, and settles the extension of
 * a chosen save name. A non-null implementation must be installed before `panels` is called, as it
 * dereferences the pointer unchecked.
 */
#include "ui/services/panels.h"

#include "ui/app.h"

#include <algorithm>
#include <cctype>

namespace ui {
namespace {

struct PanelsGlobal {
  std::shared_ptr<Panels> panels;
};

// Where the extension of a file name starts: after its last '.', unless that is its first
// character; npos without one.
std::size_t extension_dot(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // ".." needs its own test because its last dot is at 1, not 0.
  return dot == 0 || name == ".." ? std::string::npos : dot;
}

std::string lower_extension(const std::string& name) {
  const std::size_t dot = extension_dot(name);
  if (dot == std::string::npos) return {};
  std::string extension = name.substr(dot + 1);
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

void set_panels(App& app, std::shared_ptr<Panels> panels) { app.set_global(PanelsGlobal{std::move(panels)}); }

Panels& panels(App& app) { return *app.global<PanelsGlobal>().panels; }

std::filesystem::path with_required_extension(const std::filesystem::path& path, const SavePanelOptions& options) {
  if (options.required_extension.empty()) return path;
  const std::string name = path.filename().string();
  const std::string extension = lower_extension(name);
  // Only the name's extension is lower-cased, so the options must hold lower case without a dot:
  // "A.PNG" matches "png".
  if (!extension.empty() && (extension == options.required_extension ||
                             std::ranges::find(options.accepted_extensions, extension) != options.accepted_extensions.end())) {
    return path;
  }
  std::filesystem::path adjusted = path;
  // Without an extension the npos length takes the whole name: with "png" required, "a" and
  // "a.txt" both become "a.png", and ".a" becomes ".a.png".
  const std::string stem = name.substr(0, extension_dot(name));
  adjusted.replace_filename(stem + "." + options.required_extension);
  return adjusted;
}

}  // namespace ui
