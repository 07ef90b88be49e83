/*
 * Checks that the kind of an OfflineOp follows from which settings struct it holds, and which
 * kinds change the length of the audio. The kind is the position of the struct in the Settings
 * variant, so reordering the variant renumbers the kinds.
 */
#include "dsp/offline/offline_op.h"

#include <gtest/gtest.h>

namespace sound_app::dsp {
namespace {

TEST(OfflineOp, KindIsTheIndexOfItsSettings) {
  EXPECT_EQ(OfflineOp{OfflineOp::PeakNormalize{-1.0f}}.kind(), OfflineOpKind::PeakNormalize);
  EXPECT_EQ(OfflineOp{OfflineOp::Reverse{}}.kind(), OfflineOpKind::Reverse);
  // Plain integers pin the positions, so a reordering fails even if enum and variant move
  // together.
  EXPECT_EQ(static_cast<int>(OfflineOp{OfflineOp::Speed{200.0f}}.kind()), 8);
  EXPECT_EQ(static_cast<int>(OfflineOp{OfflineOp::DeClip{0.9f, -3.0f}}.kind()), 14);
  EXPECT_EQ(std::variant_size_v<OfflineOp::Settings>, 15u);
}

TEST(OfflineOp, OnlyStretchSpeedAndShortenSilencesChangeTheLength) {
  const OfflineOp ops[] = {
      {OfflineOp::PeakNormalize{}},   {OfflineOp::LoudnessNormalize{}},
      {OfflineOp::MatchLoudness{}},   {OfflineOp::FadeIn{}},
      {OfflineOp::FadeOut{}},         {OfflineOp::Reverse{}},
      {OfflineOp::Stretch{}},         {OfflineOp::Transpose{}},
      {OfflineOp::Speed{}},           {OfflineOp::ShortenSilences{}},
      {OfflineOp::NoiseReduction{}},  {OfflineOp::AdaptiveNoiseReduction{}},
      {OfflineOp::HissReduction{}},   {OfflineOp::DeClick{}},
      {OfflineOp::DeClip{}},
  };
  // The list must follow the variant order, because the index stands for the kind: 6 is Stretch, 8
  // is Speed and 9 is ShortenSilences.
  for (std::size_t index = 0; index < std::size(ops); ++index) {
    EXPECT_EQ(static_cast<std::size_t>(ops[index].kind()), index);
    EXPECT_EQ(ops[index].changes_length(), index == 6 || index == 8 || index == 9) << index;
  }
}

}  // namespace
}  // namespace sound_app::dsp
