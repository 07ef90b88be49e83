/*
 * Hands values to the background release and checks which thread destroys them, in what order and
 * when. The calls return before destruction is certain, so each test waits for the release to
 * finish before it looks at the result.
 */
#include "base/background_release.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace base {
namespace {

// Notes the thread that destroyed it and the order of destruction.
struct Witness {
  struct Record {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
  };
  int number;
  std::shared_ptr<Record> record;

  Witness(int n, std::shared_ptr<Record> r) : number(n), record(std::move(r)) {}
  // Moving empties the source's record, so of all the objects a value passes through on its way,
  // only the last one notes its destruction.
  Witness(Witness&& other) noexcept : number(other.number), record(std::move(other.record)) {}
  ~Witness() {
    // A moved-from Witness has no record and must leave no entry.
    if (!record) return;
    const std::lock_guard lock(record->mutex);
    record->order.push_back(number);
    record->threads.push_back(std::this_thread::get_id());
  }
};

TEST(BackgroundReleaseTest, ValuesAreDestroyedOffTheCallerInTheOrderHandedOver) {
  auto record = std::make_shared<Witness::Record>();
  for (int n = 1; n <= 3; ++n) release_in_background(Witness(n, record));
  wait_for_background_release();
  const std::lock_guard lock(record->mutex);
  EXPECT_EQ(record->order, (std::vector<int>{1, 2, 3}));
  for (const std::thread::id& thread : record->threads) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(BackgroundReleaseTest, AShareHandedOverLeavesTheValueToItsOtherHolders) {
  auto shared = std::make_shared<int>(7);
  // A weak pointer watches the value without keeping it alive.
  const std::weak_ptr<int> watch = shared;
  auto kept = shared;
  // The move leaves shared empty, so after the wait kept is the one remaining owner.
  release_in_background(std::shared_ptr<void>(std::move(shared)));
  wait_for_background_release();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(*kept, 7);
  release_in_background(std::shared_ptr<void>(std::move(kept)));
  wait_for_background_release();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace base
