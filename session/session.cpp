/*
 * Creates an empty session, hands out its ids from the `next_id` counter and finds where its last
 * clip ends.
 */
#include "session/session.h"

#include <algorithm>
#include <limits>

namespace sound_app::session {

Session Session::create(std::uint32_t sample_rate) {
  Session session;
  session.sample_rate = sample_rate;
  session.next_id = 1;
  return session;
}

std::expected<std::uint64_t, base::AudioError> Session::take_next_id() {
  const std::uint64_t id = next_id == 0 ? 1 : next_id;
  if (id >= kIdCeiling) {
    return std::unexpected(base::AudioError::over_limit("ids near the end of the range"));
  }
  // Reached only when the id is granted, so a refusal leaves the counter unchanged.
  next_id = id + 1;
  return id;
}

std::uint64_t Session::length() const {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t end = 0;
  for (const Track& track : tracks) {
    for (const Clip& clip : track.clips) {
      // Compares before adding, as the sum could wrap: a start of kMax − 10 with length 11 gives
      // kMax.
      const std::uint64_t clip_end =
          clip.length > kMax - clip.start ? kMax : clip.start + clip.length;
      end = std::max(end, clip_end);
    }
  }
  return end;
}

}  // namespace sound_app::session
