/*
 * Tests SharedList, a list whose copies share both the list and its records until one of them is
 * edited. An edit on a shared list gives the editing side its own list and its own copy of the
 * touched record, while other records stay shared; same_list and handle make this visible. Further
 * tests cover the iterators with standard algorithms, sharing through Track::clone, and copies
 * used on several threads.
 */
#include "session/shared_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ranges>
#include <string>
#include <thread>
#include <vector>

#include "session/track.h"

namespace sound_app::session {
namespace {

Clip clip_named(std::string name, std::uint64_t id) {
  Clip clip;
  clip.id = id;
  clip.name = std::move(name);
  return clip;
}

TEST(SharedList, EditingACopyLeavesTheOriginalAndUntouchedRecordsShared) {
  SharedList<Clip> original{clip_named("a", 1), clip_named("b", 2), clip_named("c", 3)};
  SharedList<Clip> copy = original;
  EXPECT_TRUE(copy.same_list(original));

  copy.edit(1).name = "changed";

  EXPECT_FALSE(copy.same_list(original));
  EXPECT_EQ(original[1].name, "b");
  EXPECT_EQ(copy[1].name, "changed");
  EXPECT_EQ(copy.handle(0), original.handle(0));
  EXPECT_EQ(copy.handle(2), original.handle(2));
  EXPECT_NE(copy.handle(1), original.handle(1));
}

// With no other holder there is nothing to protect, so edit must not copy; the unchanged address
// of the record proves it.
TEST(SharedList, SoleHolderEditsInPlace) {
  SharedList<Clip> list{clip_named("a", 1)};
  const Clip* before = &list[0];
  list.edit(0).name = "b";
  EXPECT_EQ(&list[0], before);
  list.push_back(clip_named("c", 2));
  EXPECT_EQ(list.size(), 2u);
}

// A move leaves the source with its contents, just as a copy would, so moving a list does not make
// the new one its sole holder.
TEST(SharedList, AMovedFromListIsStillAHolder) {
  SharedList<Clip> list{clip_named("a", 1)};
  SharedList<Clip> taken = std::move(list);
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_EQ(list.size(), 1u);  // NOLINT: moves copy
}

TEST(SharedList, EraseInsertAndIterateOnACopy) {
  SharedList<Clip> original{clip_named("a", 1), clip_named("b", 2)};
  SharedList<Clip> copy = original;
  copy.erase(0);
  // After the erase the copy holds one record, so index 1 equals its size and the insert appends.
  copy.insert(1, clip_named("z", 9));
  std::vector<std::string> names;
  for (const Clip& clip : copy) names.push_back(clip.name);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "z"}));
  EXPECT_EQ(original.size(), 2u);
  EXPECT_EQ(original[0].name, "a");
}

// Checked at compile time on the const list: reading through iterators must work without going
// through edit.
static_assert(std::random_access_iterator<SharedList<Clip>::const_iterator>);
static_assert(std::ranges::random_access_range<const SharedList<Clip>>);
static_assert(std::ranges::sized_range<const SharedList<Clip>>);

TEST(SharedList, TheStandardAlgorithmsSearchAndCopyIt) {
  // Sorted by id, as the binary searches below require, with 20 twice so that lower and upper
  // bound land on different records.
  const SharedList<Clip> list{clip_named("a", 10), clip_named("b", 20), clip_named("c", 20), clip_named("d", 40)};
  EXPECT_EQ(std::distance(list.begin(), list.end()), 4);
  EXPECT_EQ(std::ranges::distance(list), 4);

  const std::vector<Clip> copied(list.begin(), list.end());
  ASSERT_EQ(copied.size(), 4u);
  EXPECT_EQ(copied[3].name, "d");
  const auto names = list | std::views::transform(&Clip::name);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), (std::vector<std::string>{"a", "b", "c", "d"}));

  // std::lower_bound calls the comparison with the element first and the searched value second, so
  // the parameter order matters.
  const auto by_id = [](const Clip& clip, std::uint64_t id) { return clip.id < id; };
  const auto first_20 = std::lower_bound(list.begin(), list.end(), 20u, by_id);
  EXPECT_EQ(first_20 - list.begin(), 1);
  EXPECT_EQ(std::ranges::lower_bound(list, 20u, {}, &Clip::id)->name, "b");
  EXPECT_EQ(std::ranges::upper_bound(list, 20u, {}, &Clip::id)->name, "d");
  EXPECT_EQ(std::ranges::lower_bound(list, 50u, {}, &Clip::id), list.end());
  const auto [from, to] = std::ranges::equal_range(list, 20u, {}, &Clip::id);
  EXPECT_EQ(to - from, 2);

  // Stepping back and jumping agree with the indices.
  auto it = list.end();
  // From the end, one step back reaches index 3, "d", and two more reach index 1, "b".
  --it;
  EXPECT_EQ(it->name, "d");
  it -= 2;
  EXPECT_EQ(it->name, "b");
  EXPECT_EQ((it + 2)->name, "d");
  EXPECT_EQ((1 + list.begin())->name, "b");
  EXPECT_EQ(list.begin()[2].name, "c");
  EXPECT_LT(list.begin(), it);
  EXPECT_GE(list.end(), it);
  // Searching backwards meets the later of the two records with id 20, which is "c" and not "b".
  EXPECT_EQ(std::ranges::find(std::views::reverse(list), 20u, &Clip::id)->name, "c");
}

// The name and strip are plain values of each track, so changing them on the clone needs no
// sharing rules; only the clips are held in common.
TEST(SharedList, TrackCloneSharesClipsUntilOneSideEdits) {
  Track track;
  track.name = "Dialogue";
  track.clips.push_back(clip_named("take", 1));
  Track clone = track.clone();
  EXPECT_TRUE(clone.clips.same_list(track.clips));

  clone.name = "Music";
  clone.strip.volume_db = -6.0f;
  clone.clips.edit(0).gain_db = 3.0f;

  EXPECT_EQ(track.name, "Dialogue");
  EXPECT_EQ(track.strip.volume_db, 0.0f);
  EXPECT_EQ(track.clips[0].gain_db, 0.0f);
  EXPECT_EQ(clone.clips[0].gain_db, 3.0f);
}

TEST(SharedList, CopiesReleasedOnSeveralThreadsAtOnce) {
  SharedList<Clip> original;
  for (int i = 0; i < 100; ++i) original.push_back(clip_named("clip", i));
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The capture copies the list on the main thread, before the new thread starts.
    threads.emplace_back([copy = original]() mutable {
      for (int round = 0; round < 200; ++round) {
        // While copy is alive, mine is never the sole holder, so each edit has to copy. Every
        // round then releases its list on this thread, 200 times on each of 8 threads, and round %
        // 100 visits every clip twice.
        SharedList<Clip> mine = copy;
        mine.edit(static_cast<std::size_t>(round % 100)).gain_db = 1.0f;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (const Clip& clip : original) EXPECT_EQ(clip.gain_db, 0.0f);
}

}  // namespace
}  // namespace sound_app::session
