#pragma once
// The command set: every frame an operation sends after the probe. Plain and read commands go
// through DeviceLink::SendCommand; the programming, download and configuration frames take
// their payload from the images, which the workbench hands over as plain views.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/interfaces.h"
#include "common/target_params.h"
#include "device_link/config_frame_constants.h"
#include "device_link/device_link.h"

namespace korvex {

// Command bytes.
inline constexpr uint8_t kCmdDevice = 0x93;  // erase, blank check, verify... by argument
inline constexpr uint8_t kCmdProgramMain = 0x95;
inline constexpr uint8_t kCmdProgramE2 = 0x96;
inline constexpr uint8_t kCmdReadE2 = 0x97;
inline constexpr uint8_t kCmdProgramDataFlash = 0x99;
inline constexpr uint8_t kCmdReadMain = 0x9B;
inline constexpr uint8_t kCmdReadDataFlash = 0x9D;
inline constexpr uint8_t kCmdReadChipInfo = 0x9E;
inline constexpr uint8_t kCmdDownload = 0x55;

// Arguments of kCmdDevice.
inline constexpr uint16_t kArgErase = 3;
inline constexpr uint16_t kArgBlankCheck = 5;
inline constexpr uint16_t kArgVerify = 0x33;
inline constexpr uint16_t kArgWriteOption = 0x6A;
inline constexpr uint16_t kArgDataFlashErase = 0x13;
inline constexpr uint16_t kArgDataFlashBlankCheck = 0x15;
inline constexpr uint16_t kArgDataFlashVerify = 0x53;
inline constexpr uint16_t kArgChecksum = 0x73;
inline constexpr uint16_t kArgE2Erase = 0x23;

// Download frames: header, 4096 data bytes, checksum.
inline constexpr size_t kDownloadFrameLength = kParameterBlockAt + kDataBytes + 2;  // 4106
// The programmer's memory area a download frame goes to (upper four bits of header byte 2).
inline constexpr uint8_t kDownloadArea = 0;

// An image as the frame builders see it: its bytes and how many there are.
struct ImageView {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
};

struct CommandImages {
  ImageView mainFlash;
  ImageView dataFlash;
  ImageView e2;  // the data flash image from offset 8192 on
};

// The configuration frame's text fields, already in the system's 8-bit code page, and the two
// chip detection times in ms.
struct ConfigFrameInputs {
  std::string chipName;  // MCUNameEdit, 16 bytes
  std::string product;   // ProductEdit, 32 bytes
  std::string version;   // VerEdit, 8 bytes
  std::string date;      // DateEdit, 32 bytes
  int insertSettleMs = 800;
  int removalConfirmMs = 800;
};

// Image offset of main flash position 0: the M16C/R32C image starts at address 0xFFF00000.
uint32_t MainFlashWindowOffset(const TargetParams& params);

// Writes `text` at frame[at..at+width): "?" when empty, cut to the width, zero-filled.
void WriteTextField(uint8_t* frame, size_t at, size_t width, const std::string& text);

class CommandSet {
 public:
  CommandSet(DeviceLink& link, const TargetParams& params, const CommandImages& images, Random& random);

  void SendCommand(uint8_t command, uint16_t argument) { link_.SendCommand(command, argument); }
  // Programming frames at the link's block counter.
  void SendMainFlashBlock();
  void SendDataFlashPage();
  void SendE2Page();
  // Download frames into the programmer's memory.
  void SendMainFlashDownloadBlock(uint16_t blockCounter);
  void SendDataFlashDownloadPage(uint16_t blockCounter);
  // The configuration frame that opens a download: target parameters, texts, times, checksums.
  void SendConfigFrame(uint8_t command, uint16_t argument, const ConfigFrameInputs& inputs);

 private:
  // The 4096 bytes of `image` from `offset`; bytes past the image's end read as erased flash.
  const uint8_t* Payload(const ImageView& image, size_t offset);
  void SendDownloadFrame(uint16_t argument, const uint8_t* data);

  DeviceLink& link_;
  const TargetParams& params_;
  const CommandImages& images_;
  Random& random_;
  std::array<uint8_t, kDataBytes> staging_{};
};

}  // namespace korvex
