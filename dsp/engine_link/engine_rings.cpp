#include "dsp/engine_link/engine_rings.h"

#include "dsp/engine_link/engine_objects.h"

namespace sound_app::dsp {

// Whichever end lets go of a ring last frees what is still waiting in it, so an
// object sent just before shutdown is not lost.
EngineRings make_engine_rings() {
  auto commands = std::shared_ptr<CommandRing>(new CommandRing(kCommandRingCapacity),
                                               [](CommandRing* ring) {
                                                 EngineCommand command;
                                                 while (ring->try_dequeue(command)) {
                                                   release_command_object(command);
                                                 }
                                                 delete ring;
                                               });
  auto returns = std::shared_ptr<ReturnRing>(new ReturnRing(kReturnRingCapacity),
                                             [](ReturnRing* ring) {
                                               ReturnedObject returned;
                                               while (ring->try_dequeue(returned)) {
                                                 release_returned_object(returned);
                                               }
                                               delete ring;
                                             });
  return {std::move(commands), std::move(returns)};
}

}  // namespace sound_app::dsp
