#pragma once

// The six ready-made racks at the head of the favourites list.

#include <vector>

#include "dsp/rack/favourites.h"

namespace sound_app::dsp {

// The presets in list order, named in the current language, each with its preset id.
std::vector<Favourite> builtin_presets();

}  // namespace sound_app::dsp
