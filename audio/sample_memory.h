#pragma once

#include <cstddef>
#include <vector>

namespace sound_app::audio {

// Reserves room for `samples` samples in `channel` and, for a large
// reservation where the system offers it, asks for transparent huge pages and
// has the pages faulted in on all cores, so that filling it takes no page
// fault on the filling thread.
void reserve_samples(std::vector<float>& channel, std::size_t samples);

}  // namespace sound_app::audio
