// Programming and download frames from the images.
#include "device_link/command_set.h"

#include <algorithm>
#include <cstring>

#include "common/byte_order.h"
#include "device_link/frame_checksum.h"

namespace korvex {

namespace {

constexpr uint8_t kErased = 0xFF;
// Data flash and E2 pages wrap at 1024 KiB.
constexpr uint16_t kPageWrapKiB = 1024;

size_t KiB(uint32_t k) { return static_cast<size_t>(k) * 1024; }

}  // namespace

uint32_t MainFlashWindowOffset(const TargetParams& params) {
  if (params.familyCode != kFamilyM16CR32C) return 0;
  return params.flashStartAddress - kR32CWindowBase;  // modulo 2^32
}

CommandSet::CommandSet(DeviceLink& link, const TargetParams& params, const CommandImages& images,
                       Random& random)
    : link_(link), params_(params), images_(images), random_(random) {}

const uint8_t* CommandSet::Payload(const ImageView& image, size_t offset) {
  if (image.bytes && offset <= image.size && image.size - offset >= kDataBytes) return image.bytes + offset;
  // Only a chip description larger than the image gets here; never read past it.
  const size_t inside = image.bytes && offset < image.size ? std::min(kDataBytes, image.size - offset) : 0;
  if (inside) std::memcpy(staging_.data(), image.bytes + offset, inside);
  std::fill(staging_.begin() + static_cast<std::ptrdiff_t>(inside), staging_.end(), kErased);
  return staging_.data();
}

void CommandSet::SendMainFlashBlock() {
  const uint16_t counter = link_.blockCounter;
  link_.SendProgrammingFrame(kCmdProgramMain, counter,
                             Payload(images_.mainFlash, KiB(counter) + MainFlashWindowOffset(params_)));
}

void CommandSet::SendDataFlashPage() {
  const uint16_t counter = link_.blockCounter;
  link_.SendProgrammingFrame(kCmdProgramDataFlash, counter,
                             Payload(images_.dataFlash, KiB(counter % kPageWrapKiB)));
}

void CommandSet::SendE2Page() {
  const uint16_t counter = link_.blockCounter;
  link_.SendProgrammingFrame(kCmdProgramE2, counter, Payload(images_.e2, KiB(counter % kPageWrapKiB)));
}

void CommandSet::SendMainFlashDownloadBlock(uint16_t blockCounter) {
  SendDownloadFrame(blockCounter,
                    Payload(images_.mainFlash, KiB(blockCounter) + MainFlashWindowOffset(params_)));
}

void CommandSet::SendDataFlashDownloadPage(uint16_t blockCounter) {
  // The programmer keeps the data flash behind the main flash in its memory.
  SendDownloadFrame(static_cast<uint16_t>(params_.flashSize + blockCounter),
                    Payload(images_.dataFlash, KiB(blockCounter)));
}

void CommandSet::SendDownloadFrame(uint16_t argument, const uint8_t* data) {
  uint8_t* f = link_.FrameBuffer().data();
  f[kHeaderCommand] = kCmdDownload;
  Put16(f, kHeaderArgument, argument);
  f[kHeaderArgument + 1] |= static_cast<uint8_t>(kDownloadArea << 4);
  f[kHeaderFamily] = params_.familyCode;
  f[kHeaderChipType] = params_.chipTypeCode;
  f[kHeaderChipIndex] = params_.chipIndex;
  f[kHeaderMode] = 0;
  f[kHeaderPayloadKind] = kPayloadData;
  std::memcpy(f + kParameterBlockAt, data, kDataBytes);
  constexpr size_t checksumAt = kParameterBlockAt + kDataBytes;
  Put16(f, checksumAt, FrameChecksum(f, 0, checksumAt - 1));
  link_.SendFrame(kDownloadFrameLength);
}

}  // namespace korvex
