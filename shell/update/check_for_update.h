#pragma once

// One check of the signed update feed: fetch the envelope over HTTPS, prove it was signed by a
// trusted key, read the manifest and decide whether a newer version is offered for this
// platform. Runs on a background thread and touches no application state.

#include <atomic>
#include <expected>
#include <optional>

#include "net/update_error.h"
#include "shell/update/update_config.h"
#include "shell/update/update_environment.h"
#include "shell/update/update_info.h"

namespace shell::update {

using sound_app::net::UpdateError;

// Up to date (none), an offer, or the first failure.
using CheckOutcome = std::expected<std::optional<UpdateOffer>, UpdateError>;

// The largest envelope read.
inline constexpr std::size_t kEnvelopeLimit = 65'536;

// "zorvik-sound/1.2.1 (linux)".
std::string update_user_agent(const UpdateEnvironment& environment);

// A set `stop` ends the transfer as `Cancelled`, also while it waits for the server.
[[nodiscard]] CheckOutcome check_for_update(const UpdateConfig& config, const UpdateEnvironment& environment,
                                            const std::atomic<bool>* stop = nullptr);

// Steps after the fetch: the envelope's bytes read, verified and judged.
[[nodiscard]] CheckOutcome judge_envelope(std::string_view body, const UpdateConfig& config,
                                          const UpdateEnvironment& environment);

}  // namespace shell::update
