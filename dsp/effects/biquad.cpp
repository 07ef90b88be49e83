/*
 * Turns a corner frequency, a bandwidth and a gain into the coefficients of second-order filters.
 * A caller first gets the angle, derives alpha from it where the form takes one, and hands both to
 * a section function; the result then drives BiquadState::step. Nothing here keeps state.
 */
#include "dsp/effects/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/effects/effect_math.h"

namespace sound_app::dsp {
namespace {

// Dividing by a0 here lets step do without a division per sample.
BiquadCoefficients normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

}  // namespace

SectionAngle section_angle(double frequency_hz, double rate) {
  // Staying under half the rate keeps sin w0, and with it alpha, above zero. At 48000 Hz a request
  // for 30000 Hz becomes 23520 Hz.
  const double f = clamp_low_high(frequency_hz, 1.0, 0.49 * rate);
  const double w0 = 2.0 * std::numbers::pi * f / rate;
  return {std::cos(w0), std::sin(w0)};
}

double alpha_from_divisor(SectionAngle angle, double divisor) { return angle.sin_w0 / divisor; }

double alpha_from_q(SectionAngle angle, double q) {
  return angle.sin_w0 / (2.0 * std::max(q, 0.01));
}

BiquadCoefficients high_pass_section(SectionAngle angle, double alpha) {
  const double c = angle.cos_w0;
  // The numerator sums to zero, so a constant input is removed completely.
  return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

BiquadCoefficients low_pass_section(SectionAngle angle, double alpha) {
  const double c = angle.cos_w0;
  return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

BiquadCoefficients band_pass_section(SectionAngle angle, double alpha) {
  const double c = angle.cos_w0;
  return normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

BiquadCoefficients notch_section(SectionAngle angle, double alpha) {
  const double c = angle.cos_w0;
  return normalised(1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha);
}

BiquadCoefficients peaking_section(SectionAngle angle, double alpha, double gain_db) {
  // Divided by 40, not 20, because the gain at the centre is a squared: 6 dB gives a = 1.413 and a
  // gain of 1.995. At 0 dB numerator and denominator match and the signal passes unchanged.
  const double a = std::pow(10.0, gain_db / 40.0);
  const double c = angle.cos_w0;
  return normalised(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

BiquadCoefficients low_shelf_section(SectionAngle angle, double gain_db) {
  const double a = std::pow(10.0, gain_db / 40.0);
  const double c = angle.cos_w0;
  const double k = 2 * std::sqrt(a) * alpha_from_divisor(angle, kButterworthAlphaDivisor);
  // The gain is a squared at 0 Hz and falls to 1 at half the rate; the high shelf mirrors this by
  // flipping the sign of the cosine terms.
  return normalised(a * ((a + 1) - (a - 1) * c + k), 2 * a * ((a - 1) - (a + 1) * c),
                    a * ((a + 1) - (a - 1) * c - k), (a + 1) + (a - 1) * c + k,
                    -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - k);
}

BiquadCoefficients high_shelf_section(SectionAngle angle, double gain_db) {
  const double a = std::pow(10.0, gain_db / 40.0);
  const double c = angle.cos_w0;
  const double k = 2 * std::sqrt(a) * alpha_from_divisor(angle, kButterworthAlphaDivisor);
  return normalised(a * ((a + 1) + (a - 1) * c + k), -2 * a * ((a - 1) + (a + 1) * c),
                    a * ((a + 1) + (a - 1) * c - k), (a + 1) - (a - 1) * c + k,
                    2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - k);
}

}  // namespace sound_app::dsp
