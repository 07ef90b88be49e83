#pragma once

// The user's preferences: the application's record of twenty-five fields, the
// ten shell-level settings that the shell sees of it, and the interface both
// implement, so that shell code never depends on the application's record.

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "actions/appearance.h"
#include "base/json/error.h"
#include "texts/language.h"

namespace ui {
class App;
}

namespace shell::prefs {

using sound_app::actions::Appearance;
using l10n::Language;

enum class OnLaunch : std::uint8_t { StartScreen = 0, LastDocument = 1 };
enum class LoudnessPreset : std::uint8_t { Streaming = 0, Podcast = 1, Broadcast = 2, BroadcastUs = 3, Audiobook = 4 };
enum class Mode : std::uint8_t { Simple = 0, Advanced = 1 };

// Red, green and blue.
using Colour = std::array<std::uint8_t, 3>;
using ColourSlots = std::array<std::optional<Colour>, 6>;

struct ShellSettings {
  Appearance appearance = Appearance::System;
  std::optional<Language> language;  // none follows the system
  OnLaunch on_launch = OnLaunch::StartScreen;
  std::uint64_t recent_limit = 10;
  bool check_updates = true;
  ColourSlots recent_colors{};
  Mode mode = Mode::Simple;
  bool welcomed = false;
  bool reduce_motion = false;
  bool show_guides = true;

  bool operator==(const ShellSettings&) const = default;

  // The compact form: six members always, then each of mode, welcomed,
  // reduce_motion and show_guides only when it is not its default.
  std::string file_text() const;
};

class AppPreferences;

struct Preferences {
  Appearance appearance = Appearance::System;
  std::optional<Language> language;
  OnLaunch on_launch = OnLaunch::StartScreen;
  std::uint64_t recent_limit = 10;
  bool check_updates = true;
  ColourSlots recent_colors{};
  bool advanced = false;
  bool welcomed = false;
  bool reduce_motion = false;
  bool show_guides = true;
  std::optional<std::uint64_t> output;  // a device key; none is the system's device
  std::optional<std::uint64_t> input;
  std::uint32_t sample_rate = 48000;
  bool stereo = true;
  LoudnessPreset loudness = LoudnessPreset::Podcast;
  bool snap = true;
  bool ripple = false;
  bool loop_playback = false;
  bool backup_on_save = false;
  bool spectrum = false;
  bool metronome = false;
  std::uint16_t tempo = 120;
  std::uint8_t beats_per_bar = 4;
  std::uint8_t count_in = 0;
  bool monitor = false;

  bool operator==(const Preferences&) const = default;

  ShellSettings shell_settings() const;
  // This record with the ten shell-level fields from `settings` (`advanced` from its mode).
  Preferences with_shell_settings(const ShellSettings& settings) const;
  // All twenty-five members in field order, two-space indentation, no final line break.
  std::string file_text() const;

  // The bytes of preferences.json: an object (any order, unknown keys skipped,
  // no key twice) or an array of the fields in order, each value exactly of its
  // field's type; fields not given take their defaults. One error for any fault.
  [[nodiscard]] static std::expected<Preferences, base::json::Error> from_json(std::string_view text);

  // A copy of the installed record; the defaults when none is installed or the
  // installed object is stand-alone shell settings.
  static Preferences current(ui::App& app);

  // The one way preferences change: installs `next`, saves it and applies
  // what changed of language, appearance, mode and reduce motion. Nothing at
  // all when `next` equals `old`. Main thread only.
  static void update(const std::shared_ptr<const AppPreferences>& old,
                     const std::shared_ptr<const AppPreferences>& next, ui::App& app);

  // Sets the shell-level mode through update.
  static void set_mode(Mode mode, ui::App& app);
};

// A preferences object in the global: the application's record or, before one
// is installed, stand-alone shell settings. Objects are shared and never
// changed in place; a change builds a new one.
class AppPreferences {
 public:
  virtual ~AppPreferences() = default;

  virtual ShellSettings shell_settings() const = 0;
  // An object of the same kind with the ten shell-level fields from `settings`.
  virtual std::shared_ptr<const AppPreferences> with_shell_settings(const ShellSettings& settings) const = 0;
  // The record behind the object, as its concrete kind.
  virtual std::variant<const Preferences*, const ShellSettings*> as_any() const = 0;
  // Same kind and every field equal.
  bool equals(const AppPreferences& other) const;
  // The text of preferences.json for this object's kind.
  std::string file_text() const;
  // Hands the file text to the application's preferences saver and returns.
  void save(ui::App& app) const;
};

std::shared_ptr<const AppPreferences> share(Preferences preferences);
std::shared_ptr<const AppPreferences> share(ShellSettings settings);

// The preference byte of a language: its index, or 255 to follow the system.
std::uint8_t language_byte(const std::optional<Language>& language);

// The global that holds the current preferences object.
struct PreferencesGlobal {
  std::shared_ptr<const AppPreferences> object;
};

// The installed object, or stand-alone default shell settings when none is.
std::shared_ptr<const AppPreferences> installed_preferences(ui::App& app);

}  // namespace shell::prefs
