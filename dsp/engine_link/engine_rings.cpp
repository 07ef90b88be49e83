#include "dsp/engine_link/engine_rings.h"

namespace sound_app::dsp {

EngineRings make_engine_rings() {
  return {std::make_shared<CommandRing>(kCommandRingCapacity),
          std::make_shared<ReturnRing>(kReturnRingCapacity)};
}

}  // namespace sound_app::dsp
