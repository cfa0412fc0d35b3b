#pragma once
// The host's own device link and command set wired to the firmware model in-process, so the
// firmware is fed exactly the frames the host builds.
#include <functional>
#include <span>
#include <vector>

#include "device_link/command_set.h"
#include "device_link/device_link.h"
#include "fakes/fakes.h"
#include "fakes/link_recorder.h"
#include "sim/chip_sums.h"
#include "sim/firmware.h"
#include "sim/sim_serial_line.h"

namespace korvex::simtest {

class HostBench {
 public:
  explicit HostBench(FirmwareOptions options = {}, bool extended = true);

  // Sends what `send` sends and returns the result code of the reply (-1: no reply).
  int Exchange(const std::function<void()>& send);
  int Command(uint8_t command, uint16_t argument);
  int ProgramMain(uint16_t blockCounter);
  int ProgramDataFlash(uint16_t blockCounter);
  int ProgramE2(uint16_t blockCounter);
  // Every block of the area from 0 up to `kib`, stopping at the first failure.
  int ProgramAll(int (HostBench::*program)(uint16_t), uint16_t kib);
  // Reads the area into `into` from 0 up to `kib` with the read command.
  int ReadAll(uint8_t command, uint16_t kib, std::vector<uint8_t>& into);

  // The chips the tests use; each sets the target parameters the frames carry.
  void V850(uint16_t flashKiB, uint16_t dataFlashKiB, uint8_t chipType = 0x90);
  void R32C(uint16_t flashKiB);
  // The image sums, as the host's checksum report leaves them in the target parameters.
  void TakeSums();

  // Reply bytes from position 8 on.
  std::span<const uint8_t> ReplyData(size_t length) { return {link.FrameBuffer().data() + 8, length}; }
  uint32_t WindowOffset() const { return MainFlashWindowOffset(params); }

  TargetParams params;
  WorkbenchState state;
  InfoLog log;
  fakes::LinkRecorder events{log};
  fakes::FakePortScanner scanner;
  fakes::FakeDialogs dialogs;
  fakes::FakeClock clock;
  fakes::FakeRandom random;
  Firmware firmware;
  SimSerialLine line{firmware};
  DeviceLink link{params, state, events, line, scanner, dialogs, clock};
  std::vector<uint8_t> mainImage = std::vector<uint8_t>(4 << 20, 0xFF);
  std::vector<uint8_t> dataFlashImage = std::vector<uint8_t>(128 << 10, 0xFF);
  CommandImages images{{mainImage.data(), mainImage.size()},
                       {dataFlashImage.data(), dataFlashImage.size()},
                       {dataFlashImage.data() + 8192, dataFlashImage.size() - 8192}};
  CommandSet commands{link, params, images, random};

 private:
  int result_ = -1;
};

// Bytes that differ from block to block and are not erased flash.
void FillPattern(std::span<uint8_t> bytes, uint32_t seed);

}  // namespace korvex::simtest
