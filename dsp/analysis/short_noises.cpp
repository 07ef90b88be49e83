/*
 * Finds brief bursts by comparing each moment's spectrum with its surroundings. The channels are
 * mixed to mono, each hop becomes a row of band levels in dB, and Contrast turns a row into rises
 * above the local mean. Those rises shrink to one score per hop, and a scan in time order groups
 * high scores into stretches. The contrast at a stretch's highest hop then gives its frequency
 * range.
 */
#include "dsp/analysis/short_noises.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <optional>

#include "dsp/analysis/parallel_tasks.h"
#include "dsp/analysis/spectral_frames.h"
#include "dsp/stft.h"

namespace sound_app::dsp {
namespace {

constexpr std::size_t kSize = 1024;
constexpr std::size_t kHop = 512;
constexpr std::size_t kBands = 48;
constexpr std::size_t kMaxHits = 500;
constexpr std::size_t kHopsPerTask = 256;
// A stretch needs one hop at the start score and then extends both ways over hops at the lower
// keep score, so a dip from 13 to 7 does not split a noise in two.
constexpr float kStartScore = 12.0f;
constexpr float kKeepScore = 6.0f;

using BandLevels = std::array<float, kBands>;

// A plain > is no valid sort order once a NaN is present; strong_order ranks every float, NaN
// included, so partial_sort keeps its precondition.
bool total_greater(float a, float b) { return std::strong_order(a, b) > 0; }

struct Bands {
  std::array<float, kBands + 1> edges{};
  // Empty for bins below 40 Hz and for the bin at the Nyquist frequency, which count towards no
  // band.
  std::vector<std::optional<std::size_t>> of_bin;  // the band of each transform bin
  float nyquist = 0.0f;
};

// The edges grow by a constant ratio from 40 Hz to Nyquist. At 48000 Hz edge 24 lies near 980 Hz,
// and bins are 46.875 Hz apart, so band 0 (40 to about 45.7 Hz) holds no bin at all.
Bands make_bands(std::uint32_t sample_rate) {
  Bands bands;
  const float rate = static_cast<float>(std::max(sample_rate, 1u));
  bands.nyquist = rate / 2.0f;
  for (std::size_t k = 0; k <= kBands; ++k) {
    bands.edges[k] = 40.0f * std::pow(bands.nyquist / 40.0f, static_cast<float>(k) / kBands);
  }
  bands.of_bin.resize(kSize / 2 + 1);
  for (std::size_t i = 0; i < bands.of_bin.size(); ++i) {
    const float f = static_cast<float>(i) * rate / static_cast<float>(kSize);
    for (std::size_t b = 0; b < kBands; ++b) {
      // The last edge comes out of pow and may round to just above Nyquist, hence the separate
      // test against Nyquist.
      if (bands.edges[b] <= f && f < bands.edges[b + 1] && f < bands.nyquist) {
        bands.of_bin[i] = b;
        break;
      }
    }
  }
  return bands;
}

// Needs at least one channel, and every channel as long as the first.
std::vector<float> mono_mix(const ChannelList& channels) {
  const std::size_t n = channels.front().size();
  std::vector<float> mono(n, 0.0f);
  for (const auto& channel : channels) {
    for (std::size_t t = 0; t < n; ++t) mono[t] += channel[t];
  }
  const auto count = static_cast<float>(channels.size());
  for (float& x : mono) x /= count;
  return mono;
}

std::vector<BandLevels> band_levels(const std::vector<float>& mono, const Stft& stft,
                                    const Bands& bands, std::size_t hops) {
  std::vector<BandLevels> levels(hops);
  FrameScratch scratch(kSize);
  for (std::size_t j = 0; j < hops; ++j) {
    // Frame j starts one hop early, so it is centred on sample j * 512; the first half of frame 0
    // is read as zeros.
    load_windowed_frame(mono, static_cast<std::int64_t>(j * kHop) - static_cast<std::int64_t>(kHop),
                        stft.window(), scratch.frame);
    (void)stft.forward(scratch.frame, scratch.bins);  // lengths right by construction
    std::array<float, kBands> power{};
    std::array<std::uint32_t, kBands> count{};
    for (std::size_t i = 0; i < bands.of_bin.size(); ++i) {
      if (!bands.of_bin[i]) continue;
      const auto& bin = scratch.bins[i];
      power[*bands.of_bin[i]] += bin.real() * bin.real() + bin.imag() * bin.imag();
      ++count[*bands.of_bin[i]];
    }
    for (std::size_t b = 0; b < kBands; ++b) {
      // The mean power per bin keeps wide bands comparable with narrow ones. 0x1p-20 is 1 / 1024
      // squared, which takes out the transform length, and the added 1e-12 sets a floor of -120
      // dB, the same level a band without bins gets.
      levels[j][b] = count[b] > 0 ? 10.0f * std::log10(power[b] / static_cast<float>(count[b]) *
                                                           0x1p-20f + 1e-12f)
                                  : -120.0f;
    }
  }
  return levels;
}

// The contrast of every band at one hop: its level above its mean over the hops around.
class Contrast {
 public:
  // Running sums per band, where entry j + 1 covers hops 0 to j, make the mean of any range one
  // subtraction. The levels are held by reference and must outlive this object.
  Contrast(const std::vector<BandLevels>& levels, std::size_t reach)
      : levels_(levels), reach_(reach), sums_(levels.size() + 1) {
    sums_[0].fill(0.0);
    for (std::size_t j = 0; j < levels.size(); ++j) {
      for (std::size_t b = 0; b < kBands; ++b) sums_[j + 1][b] = sums_[j][b] + levels[j][b];
    }
  }

  // The range includes hop j and shrinks at the ends of the file: with a reach of 23, hop 10 is
  // averaged over hops 0 to 33 and divided by 34.
  BandLevels at(std::size_t j) const {
    const std::size_t lo = j > reach_ ? j - reach_ : 0;
    const std::size_t hi = std::min(j + reach_ + 1, levels_.size());
    BandLevels contrast{};
    for (std::size_t b = 0; b < kBands; ++b) {
      const float level = levels_[j][b];
      // A band this quiet keeps a contrast of 0, so changes close to silence do not score.
      if (level < -80.0f) continue;
      const double mean = (sums_[hi][b] - sums_[lo][b]) / static_cast<double>(hi - lo);
      contrast[b] = level - static_cast<float>(mean);
    }
    return contrast;
  }

 private:
  const std::vector<BandLevels>& levels_;
  std::size_t reach_;
  std::vector<std::array<double, kBands>> sums_;
};

std::vector<float> hop_scores(const Contrast& contrast, std::size_t hops, std::size_t frames) {
  std::vector<float> scores(hops, 0.0f);
  for_each_task(piece_count(hops, kHopsPerTask), [&](std::size_t task) {
    const std::size_t last = std::min((task + 1) * kHopsPerTask, hops);
    // Hop 0 and hops whose frame runs past the last sample keep a score of 0, as their frames are
    // partly padding.
    for (std::size_t j = std::max<std::size_t>(task * kHopsPerTask, 1); j < last; ++j) {
      if ((j + 1) * kHop > frames) continue;
      BandLevels c = contrast.at(j);
      std::partial_sort(c.begin(), c.begin() + 4, c.end(), total_greater);
      // Averaging the four greatest rises asks for some width: 20, 16, 10 and 6 dB score 13, while
      // a single band up 40 dB with the others at 0 scores 10.
      scores[j] = (c[0] + c[1] + c[2] + c[3]) / 4.0f;
    }
  });
  return scores;
}

}  // namespace

std::vector<AnalysisHit> find_short_noises_job(std::shared_ptr<const AudioBuffer> buffer) {
  std::vector<AnalysisHit> hits;
  if (!buffer || buffer->channels.empty() || buffer->frames() == 0) return hits;
  auto stft = Stft::create(kSize, kHop);
  if (!stft) return hits;

  const std::size_t n = buffer->frames();
  const Bands bands = make_bands(buffer->sample_rate);
  const std::size_t hops = (n + kHop - 1) / kHop + 1;
  const std::vector<BandLevels> levels = band_levels(mono_mix(buffer->channels), *stft, bands, hops);

  const std::uint32_t rate = std::max(buffer->sample_rate, 1u);
  // A quarter second on each side: 12000 / 512 gives 23 hops at 48000 Hz. At least 2 hops are used
  // at low rates.
  const std::size_t reach = std::max<std::size_t>(
      static_cast<std::size_t>(std::floor(static_cast<double>(rate) * 0.25)) / kHop, 2);
  const Contrast contrast(levels, reach);
  const std::vector<float> scores = hop_scores(contrast, hops, n);
  // Nyquist in Hz equals the frames in half a second, so at 48000 Hz a stretch may last 46 hops; a
  // longer one is dropped whole.
  const std::size_t longest = std::max<std::size_t>(
      static_cast<std::size_t>(std::floor(bands.nyquist)) / kHop, 1);

  std::size_t i = 0;
  while (i < hops && hits.size() < kMaxHits) {
    if (scores[i] < kStartScore) {
      ++i;
      continue;
    }
    std::size_t first = i;
    while (first > 0 && scores[first - 1] >= kKeepScore) --first;
    while (i < hops && scores[i] >= kKeepScore) ++i;
    if (i - first > longest) continue;

    std::size_t peak = first;
    for (std::size_t j = first; j < i; ++j) {
      if (!total_greater(scores[peak], scores[j])) peak = j;  // ties go to the later hop
    }
    const BandLevels c = contrast.at(peak);
    float highest = -INFINITY;
    for (const float value : c) highest = std::fmax(highest, value);
    // A band counts when it rose by more than 6 dB and lies within 12 dB of the highest: with a
    // highest rise of 20 the bound is 8, with 15 it is the fixed 6. The range runs from the lowest
    // to the highest such band, whatever lies between.
    const float limit = highest - 12.0f;
    std::optional<std::size_t> low_band, high_band;
    for (std::size_t b = 0; b < kBands; ++b) {
      if (c[b] > 6.0f && c[b] >= limit) {
        if (!low_band) low_band = b;
        high_band = b;
      }
    }
    if (!low_band) continue;
    // Here i is the hop after the stretch. Hops 10 to 12 give frames 4608 to 7168: the start of
    // the first hop's frame, and one hop beyond the end of the last one's.
    hits.push_back({first == 0 ? 0 : std::min<std::uint64_t>((first - 1) * kHop, n - 1),
                    std::min<std::uint64_t>((i + 1) * kHop, n), bands.edges[*low_band],
                    std::fmin(bands.edges[*high_band + 1], bands.nyquist)});
  }
  return hits;
}

}  // namespace sound_app::dsp
