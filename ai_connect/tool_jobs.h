#pragma once

// The background halves of the tools that measure audio. Each owns its inputs:
// samples and decoded media are shared, a session is a copy, so an edit made
// while a job runs does not reach it.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>

#include "ai_connect/tool_reply.h"
#include "audio/media_cache.h"
#include "dsp/audio_buffer.h"
#include "session/session.h"

namespace sound_app::ai {

// The loudness of frames [start, end) of a file: "Measured." and its loudness object.
ai_connect::ToolReply measure_range_job(std::shared_ptr<const dsp::AudioBuffer> samples, std::uint64_t start,
                                        std::uint64_t end);

// The loudness of the session's whole mix: "Measured the whole mix.".
ai_connect::ToolReply measure_mix_job(session::Session session, std::shared_ptr<audio::MediaCache> media);

// Peak and RMS per channel of frames [start, end) and an envelope of `points`
// peak levels: "Levels read.". Never fails.
ai_connect::ToolReply level_stats_job(std::shared_ptr<const dsp::AudioBuffer> samples, std::uint64_t start,
                                      std::uint64_t end, std::size_t points, std::uint32_t rate);

// The integrated loudness of the session's mix, in LUFS; `invalid_arguments`
// "The mix is too quiet to measure." when it has none.
[[nodiscard]] std::expected<double, ai_connect::ToolError> mix_loudness_job(session::Session session,
                                                                           std::shared_ptr<audio::MediaCache> media);

}  // namespace sound_app::ai
