// The numbered parameters of every effect kind, their ranges, and the changes a
// playing insert is sent when its effect changes.

#include <gtest/gtest.h>

#include <utility>
#include <variant>
#include <vector>

#include "engine/live_params.h"
#include "session/effect.h"

namespace sound_app::engine {
namespace {

using session::Effect;
using session::EffectKind;
using Range = std::pair<float, float>;

// The number of fields of an aggregate, found by brace-initialising it with more
// and more values that convert to anything.
struct AnyValue {
  // The compiler deduces T from the field being initialised, so one type fits fields of different
  // types.
  template <class T>
  constexpr operator T() const {  // NOLINT: converts on purpose
    return T{};
  }
};
template <class T, class... Fields>
constexpr std::size_t field_count() {
  // Tries one more value than the last accepted number and stops when the aggregate refuses it.
  // For a struct of two fields, one and two values are accepted and three are not, so the answer
  // is 2. The requires expression is only checked by the compiler and builds nothing at run time.
  if constexpr (requires { T{Fields{}..., AnyValue{}}; }) {
    return field_count<T, Fields..., AnyValue>();
  } else {
    return sizeof...(Fields);
  }
}
template <std::size_t... I>
constexpr std::array<std::size_t, sizeof...(I)> field_counts(std::index_sequence<I...>) {
  // Counts follow the order of the variant's alternatives, and the test below reads entry k as the
  // effect kind numbered k, so the two orders must agree.
  return {field_count<std::variant_alternative_t<I, session::EffectSettings>>()...};
}

const std::vector<std::vector<Range>>& expected_ranges() {
  // One row for each effect kind in the order of its number, with one range for each parameter in
  // index order. A new kind or parameter needs its entry at the same position here.
  static const std::vector<std::vector<Range>> table = {
      {{-96, 24}},
      {{0, 1}},
      {{1, 40}},
      {{0, 1}, {10, 2000}, {20, 2000}, {-24, 24}, {20, 20000}, {-24, 24}, {0.1f, 30},
       {20, 20000}, {-24, 24}, {0.1f, 30}, {20, 20000}, {-24, 24}, {0.1f, 30}, {500, 20000},
       {-24, 24}, {0, 1}, {200, 24000}},
      std::vector<Range>(10, {-24, 24}),
      {{0, 3}, {10, 24000}, {0.1f, 30}, {0, 1}},
      {{-80, 0}, {1, 50}, {0.1f, 500}, {1, 5000}, {0, 24}, {-24, 24}},
      {{-24, 0}, {-24, 24}, {1, 2000}},
      {{-96, 0}, {0.1f, 500}, {1, 5000}, {-96, 0}},
      {{2000, 16000}, {-60, 0}, {0, 24}},
      {{-40, 0}, {0, 24}, {50, 5000}},
      {{50, 60}, {1, 20}, {1, 200}},
      {{0, 1}, {0, 1}, {0, 200}, {0, 1}, {0, 1}, {0, 1}},
      {{1, 2000}, {0, 0.95f}, {0, 1}, {0, 1}},
      {{0.01f, 10}, {0, 1}, {1, 6}, {0, 1}},
      {{0.01f, 10}, {0, 1}, {-0.95f, 0.95f}, {0, 1}},
      {{0.01f, 10}, {2, 12}, {0, 0.95f}, {0, 1}},
      {{0, 40}, {200, 20000}, {0, 1}},
      {{0, 4}, {0, 2}},
      {{-24, 24}, {-100, 100}},
  };
  return table;
}

TEST(ParamIndex, CountsAndRangesFollowTheTable) {
  const auto fields = field_counts(std::make_index_sequence<session::kEffectKindCount>());
  const auto& table = expected_ranges();
  // Asserted because the loop indexes the table with every kind's number.
  ASSERT_EQ(table.size(), session::kEffectKindCount);
  for (std::size_t k = 0; k < session::kEffectKindCount; ++k) {
    const auto kind = static_cast<EffectKind>(k);
    SCOPED_TRACE(Effect::tag_of(kind));
    EXPECT_EQ(Effect::param_count(kind), table[k].size());
    // The count is checked against the settings struct as well as the table, so a field added
    // without a parameter number fails here.
    EXPECT_EQ(Effect::param_count(kind), fields[k]);
    for (std::size_t i = 0; i < table[k].size(); ++i) {
      const auto range = Effect::param_range(kind, i);
      ASSERT_TRUE(range) << i;
      EXPECT_EQ(range->min, table[k][i].first) << i;
      EXPECT_EQ(range->max, table[k][i].second) << i;
    }
    // The first index past the end must give an empty result, both for the range and for the
    // value.
    EXPECT_FALSE(Effect::param_range(kind, table[k].size()));
    EXPECT_FALSE(Effect::with_defaults(kind).param(table[k].size()));
  }
}

TEST(ParamIndex, EdgeRows) {
  // 16 is the last of the equalizer's 17 parameters, so 17 is the first to be refused.
  EXPECT_EQ(Effect::param_range(EffectKind::Equalizer, 16), (session::ParamRange{200, 24000}));
  EXPECT_FALSE(Effect::param_range(EffectKind::Equalizer, 17));
  EXPECT_EQ(Effect::param_range(EffectKind::Gain, 0), (session::ParamRange{-96, 24}));
  EXPECT_FALSE(Effect::param_range(EffectKind::Gain, 1));
  EXPECT_EQ(Effect::param_range(EffectKind::Filter, 2)->min, 0.1f);
  EXPECT_EQ(Effect::param_range(EffectKind::Chorus, 0)->min, 0.01f);
  EXPECT_EQ(Effect::param_range(EffectKind::Echo, 1)->max, 0.95f);
}

TEST(LiveParams, SendsEveryValueInIndexOrder) {
  session::Compressor compressor;
  compressor.threshold_db = -30.0f;
  compressor.ratio = 4.0f;
  compressor.makeup_db = 2.5f;
  // Fields the test did not set are read back from the struct, so changing a default does not
  // break the expectation.
  const std::vector<ParamChange> expected{{0, -30.0f}, {1, 4.0f}, {2, compressor.attack_ms},
                                          {3, compressor.release_ms}, {4, compressor.knee_db},
                                          {5, 2.5f}};
  EXPECT_EQ(live_param_changes(Effect(compressor)), expected);

  session::Filter filter;
  filter.kind = session::FilterKind::Notch;
  filter.steep = true;
  const std::vector<ParamChange> changes = live_param_changes(Effect(filter));
  // Asserted first, since changes[3] is read below.
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[0], (ParamChange{0, 3.0f}));  // the choice's number
  EXPECT_EQ(changes[3], (ParamChange{3, 1.0f}));  // a switch as 0 or 1

  // Every kind must send as many changes as it has parameters, even when all values are defaults.
  for (std::size_t k = 0; k < session::kEffectKindCount; ++k) {
    const auto kind = static_cast<EffectKind>(k);
    EXPECT_EQ(live_param_changes(Effect::with_defaults(kind)).size(), Effect::param_count(kind));
  }
}

}  // namespace
}  // namespace sound_app::engine
