/*
 * Applies sample edits to one sound file and keeps its markers and view in step with the new
 * length. Each edit first cuts the selection to the file, then changes samples, then calls
 * shift_markers if frames moved, and finally returns the view. The order matters because marker
 * shifting is told the replaced range in the frame positions that held before the change. A
 * channel choice of none means that every channel is processed, and it is passed down to the
 * effect and offline steps.
 */
#include "document/edits/file_edits.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "document/samples_mut.h"
#include "dsp/offline/buffer_remix.h"
#include "dsp/offline/effect_offline.h"
#include "dsp/offline/offline_operation.h"
#include "dsp/resample.h"

namespace sound_app::document {
namespace {

using base::AudioError;

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// The test compares against the room left above a, so the check itself cannot overflow.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return b > kMax - a ? kMax : a + b; }

std::uint64_t file_length(const SoundFile& file) { return file.audio->frames(); }

struct Range {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
};

// A selection lying wholly past the end collapses to the empty range at the file's length.
Range cut_to_length(const ViewState& view, std::uint64_t length) {
  return {std::min(view.start, length), std::min(view.end, length)};
}

// The selection cut to the length, or the whole file when it is empty.
Range selection_or_all(const ViewState& view, std::uint64_t length) {
  return view.selection_empty() ? Range{0, length} : cut_to_length(view, length);
}

// One byte per channel (0 = leave alone) when the mask picks some but not all
// of two or more channels; none when every channel is processed.
std::optional<std::vector<std::uint8_t>> chosen_channels(std::uint8_t mask, std::size_t channels) {
  if (channels < 2) return std::nullopt;
  // Eight or more channels use the full byte, as the mask has no more bits. For two channels this
  // gives 3, so a mask of 1 yields the choice {1, 0}.
  const unsigned all = channels >= 8 ? 0xFFu : (1u << channels) - 1u;
  const unsigned chosen = mask & all;
  // A mask that picks no existing channel is treated like a full one, so an edit is not silently
  // skipped.
  if (chosen == 0 || chosen == all) return std::nullopt;
  std::vector<std::uint8_t> choice(channels);
  for (std::size_t c = 0; c < channels; ++c) choice[c] = (chosen >> c) & 1u;
  return choice;
}

bool is_chosen(const std::optional<std::vector<std::uint8_t>>& choice, std::size_t channel) {
  return !choice || (*choice)[channel] != 0;
}

std::unexpected<std::string> failure(const AudioError& error) {
  return std::unexpected(error.message());
}

// The audio at the file's rate and channel count.
std::expected<dsp::AudioBuffer, AudioError> fitted(dsp::AudioBuffer audio,
                                                  const dsp::AudioBuffer& file) {
  if (audio.sample_rate != file.sample_rate) {
    auto channels = dsp::resample(audio, file.sample_rate);
    if (!channels) return std::unexpected(channels.error());
    audio = dsp::AudioBuffer{std::move(*channels), file.sample_rate};
  }
  // The remix comes after resampling, so it works on audio already at the file's rate.
  if (audio.channels.size() != file.channels.size()) return dsp::remix(audio, file.channels.size());
  return audio;
}

void mix_in(SoundFile& file, std::uint64_t position, const dsp::AudioBuffer& audio) {
  const std::uint64_t length = audio.frames();
  dsp::AudioBuffer& target = samples_mut(file);
  // A channel shorter than the end of the mix is padded with silence, while a longer one keeps its
  // length. Mixing 50 frames at 980 into 1000 frames gives 1030.
  const std::uint64_t end = saturating_add(position, length);
  for (std::size_t c = 0; c < target.channels.size(); ++c) {
    std::vector<float>& channel = target.channels[c];
    if (channel.size() < end) channel.resize(end, 0.0f);
    // Source channels are read by the target's index, so both must have the same channel count;
    // insert_audio checks this before calling.
    const std::vector<float>& source = audio.channels[c];
    const std::size_t count = std::min<std::size_t>(length, source.size());
    for (std::size_t k = 0; k < count; ++k) channel[position + k] += source[k];
  }
}

// Runs one offline operation over [f, g) and puts the result in place.
std::expected<void, AudioError> run_offline(SoundFile& file, Range range, const dsp::OfflineOp& op,
                                            const std::optional<std::vector<std::uint8_t>>& choice,
                                            const dsp::NoiseProfile* noise_profile) {
  // Changing the length of some channels alone would leave the file's channels with different
  // lengths.
  if (choice && op.changes_length()) {
    return std::unexpected(AudioError::invalid_request(
        "this edit changes the length, so it needs every channel"));
  }
  const std::uint64_t length = file_length(file);
  const std::uint64_t f = std::min(range.a, length);
  const std::uint64_t g = std::min(range.b, length);
  // The operation works on a separate piece, so a failure returns before the file's samples are
  // replaced.
  dsp::AudioBuffer piece = file.audio->slice(f, g);
  if (auto done = dsp::apply_offline_operation(piece, op, noise_profile); !done) {
    return std::unexpected(done.error());
  }
  // The operation has run over every channel of the piece, so the channels not chosen get their
  // original frames back before the piece is written. The copied span fits because length-changing
  // operations were refused above.
  if (choice) {
    const dsp::AudioBuffer& untouched = *file.audio;
    for (std::size_t c = 0; c < piece.channels.size(); ++c) {
      if (is_chosen(choice, c)) continue;
      const auto& source = untouched.channels[c];
      piece.channels[c].assign(source.begin() + static_cast<std::ptrdiff_t>(f),
                               source.begin() + static_cast<std::ptrdiff_t>(g));
    }
  }
  return replace_samples(file, f, g, piece.channels);
}

}  // namespace

// With a = 100, b = 200 and c = 30, a marker at 250 moves to 180. One covering [50, 150) becomes
// [50, 130), and one covering [150, 250) becomes [100, 180). With a equal to b this is a pure
// insertion: a marker spanning the point grows by c. Ends at or before a are left as they are.
void shift_markers(SoundFile& file, std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  const std::uint64_t removed = b > a ? b - a : 0;
  // For x ≥ b (so x ≥ removed): x + c − removed, saturating.
  const auto moved = [&](std::uint64_t x) { return saturating_add(x - removed, c); };
  std::vector<session::Marker> shifted;
  shifted.reserve(file.markers->size());
  for (const session::Marker& marker : *file.markers) {
    const std::uint64_t s = marker.start;
    const std::uint64_t e = saturating_add(s, marker.length);
    session::Marker next = marker;
    if (s >= b) {
      next.start = moved(s);
    } else if (e > a) {
      // A point marker exactly at a does not get here, since its end is not beyond a, so it
      // survives the edit.
      if (marker.length == 0 && s >= a) continue;
      next.start = std::min(s, a);
      const std::uint64_t end = e > b ? moved(e) : saturating_add(a, std::min(c, e - a));
      // A marker with length that lies wholly inside a deleted range shrinks to a point at a
      // instead of being dropped.
      next.length = end > next.start ? end - next.start : 0;
    }
    shifted.push_back(std::move(next));
  }
  // A new list replaces the old one, so other holders of the old pointer still see the markers as
  // they were.
  file.markers = std::make_shared<const std::vector<session::Marker>>(std::move(shifted));
}

EditResult delete_range(SoundFile& file, const ViewState& view) {
  if (view.selection_empty()) return view;
  const Range range = cut_to_length(view, file_length(file));
  // One empty channel per file channel makes the replacement a removal of the same frames from
  // each of them.
  const dsp::ChannelList nothing(file.audio->channels.size());
  if (auto done = replace_samples(file, range.a, range.b, nothing); !done) {
    return failure(done.error());
  }
  shift_markers(file, range.a, range.b, 0);
  return plain_view(range.a, range.a);
}

ViewState crop(SoundFile& file, const ViewState& view) {
  if (view.selection_empty()) return view;
  const std::uint64_t length = file_length(file);
  const Range range = cut_to_length(view, length);
  file.audio = std::make_shared<dsp::AudioBuffer>(file.audio->slice(range.a, range.b));
  // The tail goes first because removing the head would shift range.b. Keeping [100, 300) of 1000
  // frames removes [300, 1000) and then [0, 100), so a marker at 150 ends at 50.
  shift_markers(file, range.b, length, 0);
  shift_markers(file, 0, range.a, 0);
  return plain_view(0, range.b - range.a);
}

ViewState silence_range(SoundFile& file, const ViewState& view) {
  const Range range = selection_or_all(view, file_length(file));
  // Returning here avoids asking for writable samples when there is nothing to zero.
  if (range.a >= range.b) return view;
  const auto choice = chosen_channels(view.channel_mask, file.audio->channels.size());
  dsp::AudioBuffer& audio = samples_mut(file);
  for (std::size_t c = 0; c < audio.channels.size(); ++c) {
    if (!is_chosen(choice, c)) continue;
    auto& channel = audio.channels[c];
    std::fill(channel.begin() + static_cast<std::ptrdiff_t>(range.a),
              channel.begin() + static_cast<std::ptrdiff_t>(range.b), 0.0f);
  }
  return view;
}

EditResult insert_audio(SoundFile& file, std::uint64_t start, std::uint64_t end,
                        dsp::AudioBuffer audio, bool mix) {
  auto converted = fitted(std::move(audio), *file.audio);
  if (!converted) return failure(converted.error());
  const std::uint64_t inserted = converted->frames();
  const std::uint64_t length = file_length(file);
  // A start past the end is pulled back to it, so inserting there appends without a gap.
  const std::uint64_t p = std::min(start, length);
  if (mix) {
    if (converted->channels.size() != file.audio->channels.size()) {
      return failure(AudioError::invalid_request("channel counts differ"));
    }
    mix_in(file, p, *converted);
  } else {
    // An empty or reversed selection replaces nothing, which turns the call into an insertion at
    // p. Markers are shifted in this branch alone, since mixing moves no existing frame.
    const std::uint64_t q = end > start ? std::min(end, length) : p;
    if (auto done = replace_samples(file, p, q, converted->channels); !done) {
      return failure(done.error());
    }
    shift_markers(file, p, q, inserted);
  }
  return plain_view(p, saturating_add(p, inserted));
}

EditResult apply_effect(SoundFile& file, const ViewState& view, std::span<const DocumentOp> list,
                        const dsp::NoiseProfile* noise_profile) {
  const bool whole_file = view.selection_empty();
  Range range = selection_or_all(view, file_length(file));
  const auto choice = chosen_channels(view.channel_mask, file.audio->channels.size());
  // Steps run in order on the result of the previous one, so the range must follow each change of
  // length.
  for (const DocumentOp& item : list) {
    const std::uint64_t old_length = file_length(file);
    if (const auto* effect = std::get_if<session::Effect>(&item)) {
      dsp::apply_effect_offline(samples_mut(file), *effect, range.a, range.b, choice);
    } else if (auto done = run_offline(file, range, std::get<dsp::OfflineOp>(item), choice,
                                       noise_profile);
               !done) {
      return failure(done.error());
    }
    const std::uint64_t new_length = file_length(file);
    if (new_length == old_length) continue;
    // Adding before subtracting keeps the unsigned result from wrapping when the file shrinks. For
    // the range [100, 200) in 1000 frames, a new length of 950 gives 100 + 950 - 1000 = 50, so the
    // next step works on [100, 150).
    const std::uint64_t grown = (range.b - range.a) + new_length;
    const std::uint64_t extent = grown > old_length ? grown - old_length : 0;
    shift_markers(file, range.a, range.b, extent);
    range = whole_file ? Range{0, new_length} : Range{range.a, saturating_add(range.a, extent)};
  }
  ViewState result = view;
  if (whole_file) {
    // A run over the whole file leaves no selection behind: the cursor stays where it was, or
    // moves to the end if the file is now shorter.
    result.start = result.end = std::min(view.start, file_length(file));
  } else {
    result.start = range.a;
    result.end = range.b;
  }
  return result;
}

}  // namespace sound_app::document
