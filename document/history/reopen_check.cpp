/*
 * Decides whether an edited document may enter the history, by measuring it against the session
 * and file limits. validate_reopen picks the checks for a session or for a single file, and these
 * describe the first problem they find or return nothing. That description goes to the log, while
 * the caller gets a localised text. file_limit_problem works on plain numbers, so it needs no
 * document.
 */
#include "document/history/reopen_check.h"

#include <fmt/format.h>

#include <limits>
#include <variant>

#include "base/fill_placeholders.h"
#include "base/log.h"
#include "session/limits.h"
#include "texts/lookup.h"

namespace sound_app::document {
namespace {

constexpr session::AudioLimits kAudioLimits;
constexpr session::SoundFileLimits kFileLimits;

std::optional<std::string> sample_rate_problem(std::uint32_t sample_rate) {
  if (sample_rate < kAudioLimits.min_sample_rate || sample_rate > kAudioLimits.max_sample_rate) {
    return fmt::format("sample rate {}", sample_rate);
  }
  return std::nullopt;
}

bool rack_over(const std::vector<session::Insert>& inserts, std::uint64_t limit) {
  return inserts.size() > limit;
}

// Holds the master, the tracks and the buses to the same limit; a rack with exactly that many
// inserts passes.
bool any_rack_over(const session::Session& session, std::uint64_t limit) {
  if (rack_over(session.master_inserts, limit)) return true;
  for (const session::Track& track : session.tracks) {
    if (rack_over(track.inserts, limit)) return true;
  }
  for (const session::Bus& bus : session.buses) {
    if (rack_over(bus.inserts, limit)) return true;
  }
  return false;
}

std::optional<std::string> session_problem(const session::Session& session) {
  if (auto checked = session.validate(session::SessionLimits{}); !checked) {
    return checked.error().message();
  }
  return sample_rate_problem(session.sample_rate);
}

std::optional<std::string> file_problem(const SoundFile& file) {
  return file_limit_problem(file.audio->sample_rate, file.audio->channels.size(),
                            file.audio->frames(), file.markers->size());
}

}  // namespace

std::optional<std::string> file_limit_problem(std::uint32_t sample_rate, std::uint64_t channels,
                                              std::uint64_t frames, std::uint64_t markers) {
  if (auto problem = sample_rate_problem(sample_rate)) return problem;
  // Zero channels must be turned away here, because the next check divides by the count.
  if (channels < 1 || channels > kFileLimits.max_channels) return fmt::format("{} channels", channels);
  // The division catches a product that would wrap: 2 channels of 2^63 frames would multiply to 0
  // and pass the sample limit.
  if (frames > std::numeric_limits<std::uint64_t>::max() / channels ||
      channels * frames > kAudioLimits.max_samples) {
    return "too much audio";
  }
  if (markers > kFileLimits.max_markers) return "too many markers";
  return std::nullopt;
}

std::optional<std::string> validate_reopen(const DocumentBody& body) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  const auto* session = std::get_if<session::Session>(&body);
  const std::uint64_t rack_limit = session::SessionLimits{}.max_effects_per_rack;
  // Racks come first so that an overfull one is reported with its limit; the problems found
  // further down share one general text.
  if (session && any_rack_over(*session, rack_limit)) {
    return ui::fill_placeholders(texts.track_effects_full, {{"n", std::to_string(rack_limit)}});
  }
  const std::optional<std::string> detail =
      session ? session_problem(*session) : file_problem(std::get<SoundFile>(body));
  if (!detail) return std::nullopt;
  ORV_LOG_INFO("sound_app::document", "an edit would not open again: {}", *detail);
  return std::string(texts.project_limit);
}

}  // namespace sound_app::document
