#pragma once
// What subsystem 4 keeps for the whole run, in one record the workbench owns: the images, the
// file range, the checksum values that the target parameters do not hold, the three grid
// models and the two file dialogs' settings.
//
// Held elsewhere: the flash start and end addresses, the chip and data flash sums, the chip
// CRC-32 and the combined CRC word in TargetParams; the file-loaded flag in WorkbenchState.
#include <cstdint>
#include <functional>
#include <string>

#include "common/info_log.h"
#include "common/interfaces.h"
#include "common/target_params.h"
#include "common/workbench_state.h"
#include "images/hex_view.h"
#include "images/image_events.h"
#include "images/memory_images.h"

namespace korvex {

struct ImageDescriptors {
  // Lowest and highest address of the loaded main flash file as its reader reported them.
  int32_t fileStartAddress = 0;
  int32_t fileEndAddress = 0;
  // The data flash and E2 files last read whole into their areas (the production records name
  // them); empty when none was.
  std::string dataFlashFile = {};
  std::string e2File = {};
};

struct ChecksumValues {
  uint16_t fileAdditiveSum = 0;
  uint32_t fileCrc32 = 0;
  uint16_t chipCrc16 = 0;
  uint16_t dataFlashCrc16 = 0;
  uint16_t e2AdditiveSum = 0;
  uint16_t e2SpecialSum = 0;
};

// ("?" "?" keeps the pattern's two question marks from reading as a trigraph.)
inline constexpr const char* kOpenDialogFilter =
    "All Files (*.*)|*.*|All Hex Files (*.Hex,*.Bin)|*.Hex;*.Bin|All Renesas Mot Files (*.MOT)|*.MOT|"
    "All HEX/MOT Files(*.MOT,*.HEX)|*.HEX;*.MOT|All Motorola Files(*.S19)|*.S19;*.S2*|"
    "All Binary Files (*.Bin)|*.BIN|All Object Files (*.Hex,*.Bin,*.S?"
    "?)|*.Hex;*.Bin;*.S19;*.S28;*.MOT";
inline constexpr const char* kSaveDialogFilter =
    "All Binary Files(*.BIN)|*.BIN|Intel Hex Files(*.HEX)|*.HEX|Motorola S-record Files(*.mot)|*.S19";

inline FileDialogRequest MakeFileDialog(const char* filter, const char* defaultExt) {
  FileDialogRequest request;
  request.filter = filter;
  request.defaultExt = defaultExt;
  return request;
}

// The file dialogs; like the window's, they keep their settings and the chosen filter entry
// from one use to the next. The data flash and E2 loads have their own, titled for the area.
struct FileDialogs {
  FileDialogRequest OpenDialog1 = MakeFileDialog(kOpenDialogFilter, "*.BIN");
  FileDialogRequest SaveDialog1 = MakeFileDialog(kSaveDialogFilter, "*.bin");
  FileDialogRequest OpenDataFlashDialog = MakeFileDialog(kOpenDialogFilter, "*.BIN");
  FileDialogRequest OpenE2Dialog = MakeFileDialog(kOpenDialogFilter, "*.BIN");
};

struct ImageUnit {
  MemoryImages images;
  ImageDescriptors descriptors;
  ChecksumValues sums;
  HexView HexViewer;
  HexView EepViewer;
  HexView E2xViewer;
  FileDialogs dialogs;
  // The last load's file was refused (unknown extension) or not read whole.
  bool lastLoadFailed = false;
  // The main flash file last loaded, by the dialog or a project; empty before.
  std::string mainFileName;
};

// The records the loaders, savers and reports work on, and the chip-dependent steps a main
// flash load runs (the chip configuration's effective data size and ID code display).
struct ImageContext {
  ImageUnit& unit;
  TargetParams& params;
  WorkbenchState& state;
  ImageListener& listener;  // what the window shows of the loads and sums
  InfoLog& log;
  Dialogs& dialogs;
  Files& files;
  Clock& clock;
  std::function<void()> effectiveDataSize;  // V850 chip type codes 0x90..0x9F
  std::function<void()> showIdCode;         // M16C/R32C
};

}  // namespace korvex
