#pragma once

// The body of a take's writer thread: drains the capture ring into the take
// file, keeps the WAV header's sizes valid while the file grows, and repairs the
// file from its own contents when writing fails.

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/export/sample_quantiser.h"
#include "audio/export_format.h"
#include "base/clock.h"
#include "engine/engine_objects.h"
#include "engine/sample_ring.h"
#include "engine/take_file.h"
#include "engine/take_recorder.h"

namespace sound_app::engine {

struct TakeWriterSetup {
  std::unique_ptr<TakeFile> file;  // open, its header written, positioned at its end
  std::shared_ptr<CaptureRing> capture;
  std::shared_ptr<std::atomic<bool>> stop;
  // Times the header refresh every 2 s; none: the system's steady clock. Shared, since
  // the writer may run on after whoever started it has let go of its own things.
  std::shared_ptr<const base::Clock> clock;
  std::uint64_t data_bytes = 0;     // sample bytes already in the file
  std::uint64_t data_size_at = 40;  // file position of the data chunk's size
  std::uint16_t channels = 1;
  audio::PcmDepth format = audio::PcmDepth::Float32;
  audio::DitherState dither;
};

// Runs until the stop flag is raised and the ring is empty, then finishes the
// file and syncs it. At the 4 GB limit it stops "recording reached the 4 GB WAV
// limit" (over a limit). When anything fails it logs "recording cut short: {}"
// (target "audio"), marks the capture record closed, repairs the file and gives
// the frames in it as CutShort or LimitReached, or the error that stopped it
// when the repair fails too. Never throws.
TakeWriterResult run_take_writer(TakeWriterSetup setup);

// Rewrites the sizes of a WAV file from its length: the data chunk runs to the
// end of the file, in whole blocks, and at most to the format's 4 GB limit.
// Gives the size of the data chunk and its block align. Fails "not a WAV file"
// (unsupported format), "format chunk too short", "format chunk cut short",
// "data before format" or "no data chunk" (damaged), and with I/O errors.
struct RepairedSizes {
  std::uint64_t data_bytes = 0;
  std::uint16_t block_align = 0;
};
[[nodiscard]] std::expected<RepairedSizes, base::AudioError> repair_wav_sizes(TakeFile& file);

}  // namespace sound_app::engine
