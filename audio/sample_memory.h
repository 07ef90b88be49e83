#pragma once

#include <cstddef>
#include <vector>

namespace sound_app::audio {

// Reserves room for `samples` samples in `channel` and, for a large
// reservation where the system offers it, asks for transparent huge pages, so
// that filling it takes a page fault per 2 MiB instead of per 4 KiB.
void reserve_samples(std::vector<float>& channel, std::size_t samples);

}  // namespace sound_app::audio
