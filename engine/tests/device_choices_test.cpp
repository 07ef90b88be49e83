/*
 * Checks the device lists offered to the user, running audio_device_list and describe_devices over
 * a scripted FakeDeviceLibrary. Each test fills library.specs, whose order stands for the
 * platform's order, and compares the whole result, so a changed position fails as surely as a
 * changed name. The default devices are indexes into that same vector, so reordering the specs
 * changes which device is the default.
 */
#include "engine/device_choices.h"

#include <gtest/gtest.h>

#include "engine/tests/fake_devices.h"

namespace sound_app::engine {
namespace {

using testing::FakeDeviceLibrary;
using testing::FakeDeviceSpec;

const std::vector<ConfigRange> kStereo{{2, SampleFormat::F32, 44100, 48000, std::nullopt}};

// Builds a device for one direction, both or neither. A direction it does not serve gets an empty
// range list, which is still a readable answer, unlike a list left unset.
FakeDeviceSpec device(std::string uid, std::optional<std::string> name, bool output, bool input) {
  FakeDeviceSpec spec;
  spec.uid = std::move(uid);
  spec.name = std::move(name);
  spec.output_ranges = output ? kStereo : std::vector<ConfigRange>{};
  spec.input_ranges = input ? kStereo : std::vector<ConfigRange>{};
  return spec;
}

// Two devices named "Headset" both stay, told apart by their identifiers, and device "n", which
// has no name, shows its identifier instead.
TEST(AudioDeviceList, TheSystemsChoiceLeadsThenTheDevicesOfTheDirectionInPlatformOrder) {
  FakeDeviceLibrary library;
  library.specs = {device("b", "Speakers", true, false), device("a", "Headset", true, true),
                   device("c", "Headset", true, false), device("m", "Microphone", false, true),
                   device("n", std::nullopt, true, false)};
  FakeDeviceSpec broken = device("x", "Broken", true, false);
  // Without a readable uid there is no identifier to choose the device by, so it is left out while
  // the rest of the listing stands.
  broken.uid.reset();
  library.specs.push_back(broken);

  EXPECT_EQ(audio_device_list(library, Direction::Output, "System"),
            (std::vector<DeviceChoice>{{"System", std::nullopt},
                                       {"Speakers", "alsa:b"},
                                       {"Headset", "alsa:a"},
                                       {"Headset", "alsa:c"},
                                       {"alsa:n", "alsa:n"}}));
  EXPECT_EQ(audio_device_list(library, Direction::Input, "System"),
            (std::vector<DeviceChoice>{{"System", std::nullopt}, {"Headset", "alsa:a"}, {"Microphone", "alsa:m"}}));
}

TEST(AudioDeviceList, NoDevicesOrAFailedListingLeaveTheSystemsChoiceAlone) {
  FakeDeviceLibrary library;
  library.specs = {device("b", "Speakers", true, false)};
  // The one device only plays, so the input list holds nothing but the system's entry.
  EXPECT_EQ(audio_device_list(library, Direction::Input, "System").size(), 1U);
  library.list_fails = true;
  EXPECT_EQ(audio_device_list(library, Direction::Output, "System"),
            (std::vector<DeviceChoice>{{"System", std::nullopt}}));
}

TEST(DescribedDevices, MarkTheSystemsDefaultDeviceOfTheirDirectionOnly) {
  FakeDeviceLibrary library;
  library.specs = {device("b", "Speakers", true, false), device("a", "Headset", true, true),
                   device("m", "Microphone", false, true)};
  const auto marked = [&](Direction direction) {
    std::vector<std::pair<std::string, bool>> seen;
    for (const AudioDeviceInfo& info : describe_devices(library, direction)) seen.emplace_back(info.id, info.is_system_default);
    return seen;
  };
  using Marks = std::vector<std::pair<std::string, bool>>;

  // Index 1 is "a" and index 2 is "m".
  library.default_output = 1;
  library.default_input = 2;
  EXPECT_EQ(marked(Direction::Output), (Marks{{"alsa:b", false}, {"alsa:a", true}}));
  EXPECT_EQ(marked(Direction::Input), (Marks{{"alsa:a", false}, {"alsa:m", true}}));

  library.default_output.reset();
  // "a" serves both directions: as the default input it is marked there, yet stays unmarked among
  // the outputs, which now have no default.
  library.default_input = 1;
  EXPECT_EQ(marked(Direction::Output), (Marks{{"alsa:b", false}, {"alsa:a", false}}));
  EXPECT_EQ(marked(Direction::Input), (Marks{{"alsa:a", true}, {"alsa:m", false}}));
  // The menus show the names alone, the default unmarked.
  EXPECT_EQ(audio_device_list(library, Direction::Input, "System"),
            (std::vector<DeviceChoice>{{"System", std::nullopt}, {"Headset", "alsa:a"}, {"Microphone", "alsa:m"}}));
}

}  // namespace
}  // namespace sound_app::engine
