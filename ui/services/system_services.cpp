/*
 * Holds the app's system services in a global and passes a link on only once `checked_link` has
 * accepted it.
 */
#include "ui/services/system_services.h"

#include "ui/app.h"

namespace ui {
namespace {

struct Services {
  std::shared_ptr<SystemServices> services;
};

}  // namespace

void set_system_services(App& app, std::shared_ptr<SystemServices> services) {
  app.set_global(Services{std::move(services)});
}

SystemServices& system_services(App& app) { return *app.global<Services>().services; }

// The global is read only if it exists; a stored null pointer counts as no services.
bool has_system_services(App& app) { return app.has_global<Services>() && app.global<Services>().services; }

std::expected<void, LinkError> open_link(App& app, std::string_view url) {
  auto checked = checked_link(url);
  if (!checked) return std::unexpected(checked.error());
  system_services(app).open_url(*checked);
  return {};
}

}  // namespace ui
