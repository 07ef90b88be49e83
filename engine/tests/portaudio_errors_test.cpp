/*
 * Runs a table of PortAudio error codes through device_error_of and checks that each becomes the
 * listed kind and keeps the text Pa_GetErrorText gives for it.
 */
#include <gtest/gtest.h>

#include <portaudio.h>

#include "engine/portaudio_library.h"

namespace sound_app::engine {
namespace {

TEST(PortAudioErrors, BecomeTheDeviceErrorKinds) {
  struct Row {
    PaError error;
    DeviceErrorKind kind;
  };
  // Several codes share a kind: the four that reject a channel count, rate, format or device
  // pairing are all UnsupportedConfig.
  const Row rows[] = {
      {paDeviceUnavailable, DeviceErrorKind::DeviceBusy},
      {paInvalidChannelCount, DeviceErrorKind::UnsupportedConfig},
      {paInvalidSampleRate, DeviceErrorKind::UnsupportedConfig},
      {paSampleFormatNotSupported, DeviceErrorKind::UnsupportedConfig},
      {paBadIODeviceCombination, DeviceErrorKind::UnsupportedConfig},
      {paInsufficientMemory, DeviceErrorKind::ResourceExhausted},
      {paInvalidDevice, DeviceErrorKind::DeviceNotAvailable},
      {paNotInitialized, DeviceErrorKind::HostUnavailable},
      {paHostApiNotFound, DeviceErrorKind::HostUnavailable},
      {paTimedOut, DeviceErrorKind::Other},
  };
  for (const Row& row : rows) {
    const DeviceError error = device_error_of(row.error);
    // Streaming the code names the failing row, since every row is checked by the same two lines.
    EXPECT_EQ(error.kind, row.kind) << row.error;
    EXPECT_EQ(error.text(), Pa_GetErrorText(row.error)) << row.error;
  }
  // Without a host error on record, an unanticipated one is the backend's.
  EXPECT_EQ(device_error_of(paUnanticipatedHostError).kind, DeviceErrorKind::Backend);
}

}  // namespace
}  // namespace sound_app::engine
