/*
 * Moves ownership of graphs, capture records and monitor rings in and out of 64-bit words. A
 * graph's word is its raw address, while a shared object's word is the address of a heap-held
 * shared pointer. An owning word must be taken back exactly once, by its from_word function or a
 * release function; the borrow functions leave ownership alone.
 */
#include "engine/engine_objects.h"

#include <bit>
#include <optional>
#include <utility>

namespace sound_app::engine {
namespace {

// Shared handles travel as a heap-held copy of the shared pointer.
template <typename T>
std::uint64_t shared_to_word(std::shared_ptr<T> shared) {
  if (!shared) {
    return 0;
  }
  // The heap copy keeps one share alive for as long as the word travels.
  return std::bit_cast<std::uint64_t>(new std::shared_ptr<T>(std::move(shared)));
}

template <typename T>
std::shared_ptr<T> shared_from_word(std::uint64_t word) {
  if (word == 0) {
    return nullptr;
  }
  // The holder frees the heap copy after the share has moved out, so the word is dead once this
  // returns.
  std::unique_ptr<std::shared_ptr<T>> holder(std::bit_cast<std::shared_ptr<T>*>(word));
  return std::move(*holder);
}

template <typename T>
T* borrow_shared(std::uint64_t word) {
  // Takes no share, so the word must not be taken back while the pointer is in use.
  return word == 0 ? nullptr : std::bit_cast<std::shared_ptr<T>*>(word)->get();
}

// The object a command of this kind carries, named as it comes back; none for
// the kinds that carry nothing.
std::optional<ReturnTag> carried_object(CommandKind kind) {
  switch (kind) {
    case CommandKind::InstallGraph:
      return ReturnTag::Graph;
    case CommandKind::SetCaptureTarget:
      return ReturnTag::CaptureTarget;
    case CommandKind::SetInputMonitor:
      return ReturnTag::InputMonitor;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::uint64_t graph_to_word(std::unique_ptr<EngineGraph> graph) {
  return std::bit_cast<std::uint64_t>(graph.release());
}

std::unique_ptr<EngineGraph> graph_from_word(std::uint64_t word) {
  return std::unique_ptr<EngineGraph>(std::bit_cast<EngineGraph*>(word));
}

std::uint64_t capture_to_word(std::shared_ptr<CaptureRecord> target) {
  return shared_to_word(std::move(target));
}

std::shared_ptr<CaptureRecord> capture_from_word(std::uint64_t word) {
  return shared_from_word<CaptureRecord>(word);
}

std::uint64_t monitor_ring_to_word(std::shared_ptr<SampleRing> ring) {
  return shared_to_word(std::move(ring));
}

std::shared_ptr<SampleRing> monitor_ring_from_word(std::uint64_t word) {
  return shared_from_word<SampleRing>(word);
}

EngineGraph* borrow_graph(std::uint64_t word) { return std::bit_cast<EngineGraph*>(word); }
CaptureRecord* borrow_capture(std::uint64_t word) { return borrow_shared<CaptureRecord>(word); }
SampleRing* borrow_monitor_ring(std::uint64_t word) { return borrow_shared<SampleRing>(word); }

void release_returned_object(const ReturnedObject& returned) {
  switch (returned.tag) {
    case ReturnTag::Graph:
      // The returned owner is a discarded temporary, so the graph is freed at the end of this
      // statement; the cases below drop their share the same way.
      graph_from_word(returned.word1);
      break;
    case ReturnTag::CaptureTarget:
      capture_from_word(returned.word1);
      break;
    case ReturnTag::InputMonitor:
      monitor_ring_from_word(returned.word1);
      break;
  }
}

void release_command_object(const EngineCommand& command) {
  if (const std::optional<ReturnTag> tag = carried_object(command.command_kind())) {
    // Only word1 owns anything; for the monitor, word2 and word3 are cursor positions.
    release_returned_object({.tag = *tag, .word1 = command.word1});
  }
}

}  // namespace sound_app::engine
