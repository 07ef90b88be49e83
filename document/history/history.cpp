/*
 * Keeps the steps in one vector with `current` and `saved_at` as indices into it, so whatever
 * erases or appends steps must adjust them too. A push cuts off the redo steps, sizes the new
 * document against the one it follows and appends it; a replacement sizes and swaps it in place.
 * Both end by dropping steps from the front until the sizes fit the budget or the current step is
 * the first.
 */
#include "document/history/history.h"

#include <iterator>
#include <limits>
#include <utility>
#include <variant>

#include "base/background_release.h"

namespace sound_app::document {
namespace {

constexpr std::uint64_t kStepOverhead = 4096;
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return b > kMax - a ? kMax : a + b; }

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  return a != 0 && b > kMax / a ? kMax : a * b;
}

std::uint64_t session_size(const session::Session& session) {
  // A flat estimate by counts, without the samples the clips play: 2 tracks with 10 clips in all
  // come to 4096 + 2048 + 2400 = 8544 bytes.
  std::uint64_t clips = 0;
  for (const session::Track& track : session.tracks) clips += track.clips.size();
  return saturating_add(saturating_add(kStepOverhead, saturating_mul(1024, session.tracks.size())),
                        saturating_mul(240, clips));
}

std::uint64_t file_size(const SoundFile& file, const Document& previous) {
  const auto* previous_file = std::get_if<SoundFile>(&previous.body);
  if (previous_file && previous_file->audio == file.audio) {
    return saturating_add(kStepOverhead, saturating_mul(64, file.markers->size()));
  }
  const dsp::AudioBuffer& audio = *file.audio;
  // New audio counts four bytes a sample: 2 channels of 48000 frames come to 4096 + 384000 =
  // 388096 bytes.
  return saturating_add(kStepOverhead,
                        saturating_mul(4, saturating_mul(audio.channels.size(), audio.frames())));
}

}  // namespace

std::uint64_t step_size(const Document& next, const Document& previous) {
  if (const auto* file = std::get_if<SoundFile>(&next.body)) return file_size(*file, previous);
  return session_size(std::get<session::Session>(next.body));
}

History History::start(Document document, StepLabel label, std::optional<std::size_t> saved_at) {
  History history;
  history.steps.push_back(HistoryStep{{}, {}, std::move(label), std::move(document), 0});
  history.saved_at = saved_at;
  return history;
}

void History::push(StepLabel label, Document document, ViewState view_before,
                   ViewState view_after) {
  const auto redo = steps.begin() + static_cast<std::ptrdiff_t>(current) + 1;
  if (redo != steps.end()) {
    base::release_in_background(std::vector<HistoryStep>(std::make_move_iterator(redo),
                                                         std::make_move_iterator(steps.end())));
    steps.erase(redo, steps.end());
  }
  // The saved step was among those just dropped, and its index would otherwise come to name a
  // different step.
  if (saved_at && *saved_at > current) saved_at.reset();
  const std::uint64_t size = size_of(document, steps[current].document);
  steps.push_back(HistoryStep{std::move(view_before), std::move(view_after), std::move(label),
                              std::move(document), size});
  current = steps.size() - 1;
  enforce_budgets();
}

void History::replace_current(Document document, ViewState view_after) {
  HistoryStep& step = steps[current];
  // The first step has no predecessor; it counts against itself.
  const Document& previous = current > 0 ? steps[current - 1].document : step.document;
  // Must come before the exchange below: on the first step `previous` is the very document being
  // replaced.
  step.size = size_of(document, previous);
  base::release_in_background(std::exchange(step.document, std::move(document)));
  step.view_after = std::move(view_after);
  if (saved_at == current) saved_at.reset();
  enforce_budgets();
}

std::uint64_t History::total_size() const {
  std::uint64_t sum = 0;
  for (const HistoryStep& step : steps) sum = saturating_add(sum, step.size);
  return sum;
}

void History::enforce_budgets() {
  // The sum is taken anew on each pass. Redo steps are not dropped here, and the loop ends at the
  // current step even if the budget is still exceeded.
  while (total_size() > memory_budget && drop_oldest()) {
  }
}

bool History::drop_oldest() {
  if (current == 0) return false;
  base::release_in_background(std::move(steps.front()));
  steps.erase(steps.begin());
  // Both indices shift with the vector: current 3 and saved_at 1 become 2 and 0. One more drop
  // removes the saved step itself, so the mark is cleared.
  --current;
  if (saved_at) {
    if (*saved_at == 0) {
      saved_at.reset();
    } else {
      --*saved_at;
    }
  }
  return true;
}

}  // namespace sound_app::document
