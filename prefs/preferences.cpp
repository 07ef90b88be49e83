/*
 * Wraps the two kinds of preference record, the full one and the shell-level one, in immutable
 * shared objects behind one interface. share builds such an object, as_any gives the concrete
 * record back, and equality and file text are dispatched on that kind. Readers go through
 * installed_preferences, which falls back to default shell settings, or through
 * Preferences::current, which falls back to a default full record.
 */
#include "prefs/preferences.h"

#include "ui/app.h"

namespace shell::prefs {

namespace {

// One template serves both kinds; `if constexpr` is needed because ShellSettings has no conversion
// methods, so the other branch would not compile for it.
template <class Record>
class PreferencesObject final : public AppPreferences {
 public:
  explicit PreferencesObject(Record record) : record_(std::move(record)) {}

  ShellSettings shell_settings() const override {
    if constexpr (std::same_as<Record, ShellSettings>) {
      return record_;
    } else {
      return record_.shell_settings();
    }
  }
  std::shared_ptr<const AppPreferences> with_shell_settings(const ShellSettings& settings) const override {
    if constexpr (std::same_as<Record, ShellSettings>) {
      // Shell settings consist of just these fields, so the new settings replace the whole record.
      // The full record below keeps its fifteen other fields.
      return share(settings);
    } else {
      return share(record_.with_shell_settings(settings));
    }
  }
  // The pointer type selects the variant's alternative. The pointer refers into this object and is
  // valid as long as the object lives.
  std::variant<const Preferences*, const ShellSettings*> as_any() const override { return &record_; }

 private:
  Record record_;
};

}  // namespace

std::uint8_t language_byte(const std::optional<Language>& language) {
  return language ? static_cast<std::uint8_t>(*language) : l10n::follow_system_language;
}

ShellSettings Preferences::shell_settings() const {
  // The values are matched by position, so this list must follow the field order of ShellSettings.
  // The boolean `advanced` becomes a Mode here and is turned back in with_shell_settings.
  return ShellSettings{appearance,  language,      on_launch, recent_limit,  check_updates,
                       recent_colors, advanced ? Mode::Advanced : Mode::Simple, welcomed, reduce_motion, show_guides};
}

Preferences Preferences::with_shell_settings(const ShellSettings& settings) const {
  Preferences next = *this;
  next.appearance = settings.appearance;
  next.language = settings.language;
  next.on_launch = settings.on_launch;
  next.recent_limit = settings.recent_limit;
  next.check_updates = settings.check_updates;
  next.recent_colors = settings.recent_colors;
  next.advanced = settings.mode == Mode::Advanced;
  next.welcomed = settings.welcomed;
  next.reduce_motion = settings.reduce_motion;
  next.show_guides = settings.show_guides;
  return next;
}

bool AppPreferences::equals(const AppPreferences& other) const {
  // Visits both kinds at once. A full record and shell settings are unequal even when all ten
  // shared fields match.
  return std::visit(
      [](const auto* a, const auto* b) {
        if constexpr (std::same_as<decltype(a), decltype(b)>) {
          return *a == *b;
        } else {
          return false;
        }
      },
      as_any(), other.as_any());
}

std::string AppPreferences::file_text() const {
  return std::visit([](const auto* record) { return record->file_text(); }, as_any());
}

std::shared_ptr<const AppPreferences> share(Preferences preferences) {
  return std::make_shared<const PreferencesObject<Preferences>>(std::move(preferences));
}

std::shared_ptr<const AppPreferences> share(ShellSettings settings) {
  return std::make_shared<const PreferencesObject<ShellSettings>>(std::move(settings));
}

std::shared_ptr<const AppPreferences> installed_preferences(ui::App& app) {
  // A global whose object is null counts as nothing installed.
  if (app.has_global<PreferencesGlobal>() && app.global<PreferencesGlobal>().object) {
    return app.global<PreferencesGlobal>().object;
  }
  return share(ShellSettings{});
}

Preferences Preferences::current(ui::App& app) {
  const auto kind = installed_preferences(app)->as_any();
  if (const auto* record = std::get_if<const Preferences*>(&kind)) {
    // The temporary shared pointer is gone by now, but a full record can only have come from the
    // global, which still holds it. The default fallback is of the other kind and is not
    // dereferenced.
    return **record;
  }
  return Preferences{};
}

}  // namespace shell::prefs
