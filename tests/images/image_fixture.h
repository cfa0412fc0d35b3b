#pragma once
// A headless image unit with fake dialogs, files and clock, and helpers to choose a chip's
// geometry and to write object files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "fakes/temp_dir.h"
#include "images/image_unit.h"
#include "workbench/image_controls.h"

namespace korvex::testing {

class ImageFixture : public ::testing::Test {
 protected:
  ImageUnit unit;
  TargetParams params;
  WorkbenchState state;
  Controls controls;
  ImageControls shown{controls};  // the unit's reports as the window shows them
  InfoLog log;
  fakes::FakeDialogs dialogs;
  fakes::FakeFiles files;
  fakes::FakeClock clock;
  int effectiveSizeRuns = 0;
  int idCodeRuns = 0;
  ImageContext ctx{unit,
                   params,
                   state,
                   shown,
                   log,
                   dialogs,
                   files,
                   clock,
                   [this] { ++effectiveSizeRuns; },
                   [this] { ++idCodeRuns; }};
  TempDir dir;

  // A V850 chip as the chip configuration leaves the target parameters.
  void V850Chip(uint16_t flashKiB, uint8_t chipType = 0x94, uint16_t dataFlashKiB = 0, uint16_t extentKiB = 0,
                uint32_t dataFlashStart = 0x400000) {
    params.familyCode = kFamilyV850;
    params.chipTypeCode = chipType;
    params.flashSize = flashKiB;
    params.flashStartAddress = 0;
    params.flashEndAddress = flashKiB * 1024u - 1;
    params.dataFlashSize = dataFlashKiB;
    params.dataFlashExtent = extentKiB;
    params.dataFlashStartAddress = dataFlashStart;
    params.e2Size = 0;
  }

  // An M16C/R32C chip: flash at the top of the address space, data flash at 0x60000.
  void R32CChip(uint16_t flashKiB, uint16_t e2Bytes = 8192) {
    params.familyCode = kFamilyM16CR32C;
    params.chipTypeCode = 0;
    params.flashSize = flashKiB;
    params.flashEndAddress = 0xFFFFFFFF;
    params.flashStartAddress = 0u - flashKiB * 1024u;
    params.dataFlashSize = 8;
    params.dataFlashExtent = 8;
    params.dataFlashStartAddress = 0x60000;
    params.dataFlashWindowStart = 0x60000;
    params.e2Size = e2Bytes;
  }

  // The open dialog answers with `path` (filter entry 1).
  void WillOpen(const std::string& path) { dialogs.openAnswer = {true, path, 1}; }
  void WillSave(const std::string& path, int filterIndex = 1) {
    dialogs.saveAnswer = {true, path, filterIndex};
  }

  // The log from line `from` on.
  std::vector<std::string> LogFrom(size_t from) const {
    return {log.Lines().begin() + static_cast<long>(std::min(from, log.Count())), log.Lines().end()};
  }
  bool Logged(const std::string& line) const {
    return std::find(log.Lines().begin(), log.Lines().end(), line) != log.Lines().end();
  }
  static size_t CountOf(std::span<const uint8_t> bytes, uint8_t value) {
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), value));
  }
};

}  // namespace korvex::testing
