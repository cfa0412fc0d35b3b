// Arbitrary replies to the frames of a device operation: whatever result codes, lengths and
// data the line brings, the continuations stay inside the images and the buffers.
//
// Input: byte 0 flags (bit 0 extended frame mode, bit 1 family 15, bit 2 block mode, bit 3
// data flash present), byte 1 the command, bytes 2..9 flash size, data flash extent, start
// block and end block (16-bit little-endian each), byte 10 the chip type code; then replies:
// a result byte, a 16-bit little-endian data length and the data (reply bytes 8 on).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "codec/codec.h"
#include "common/byte_order.h"
#include "fakes/fakes.h"
#include "workbench/link_controls.h"
#include "workbench/operations.h"

namespace {

using namespace korvex;

constexpr void (Operations::*kCommands[])() = {
    &Operations::SpdBtnDownLoadClick, &Operations::SpdBtnEraseClick,        &Operations::SpdBtnBlankChkClick,
    &Operations::SpdBtnProgClick,     &Operations::SpdBtnVerifyClick,       &Operations::SpdBtnAutoClick,
    &Operations::DataFlashERSClick,   &Operations::DataFlashBLCClick,       &Operations::DataFlashWT1Click,
    &Operations::DataFlashVFYClick,   &Operations::CheckSum1Click,          &Operations::ReadMemory1Click,
    &Operations::DataFlashRD1Click,   &Operations::ReadChipSignature1Click, &Operations::WriteOption1Click,
    &Operations::E2Erase1Click,       &Operations::E2Program1Click,         &Operations::E2Read1Click,
};

// Smaller than the window's images, so that large chip values run past them. Allocated once;
// each input starts from them erased.
struct Images {
  std::vector<uint8_t> mainFlash = std::vector<uint8_t>(64 * 1024, 0xFF);
  std::vector<uint8_t> dataFlash = std::vector<uint8_t>(32 * 1024, 0xFF);

  void Erase() {
    std::memset(mainFlash.data(), 0xFF, mainFlash.size());
    std::memset(dataFlash.data(), 0xFF, dataFlash.size());
  }
};

// The records, the link and the operations of one input: small, made afresh for each.
struct Rig {
  explicit Rig(Images& images)
      : ops{params,
            state,
            controls,
            log,
            link,
            dialogs,
            clock,
            random,
            {images.mainFlash, images.dataFlash, std::span<uint8_t>(images.dataFlash).subspan(8192)},
            {}} {
    ops.SetUpControls();
    line.present = {"P"};
    line.Open("P");
    state.deviceConnected = state.chipConfirmed = state.fileLoaded = 1;
  }

  TargetParams params;
  WorkbenchState state;
  Controls controls;
  InfoLog log;
  fakes::FakeSerialLine line;
  fakes::FakePortScanner scanner;
  fakes::FakeDialogs dialogs;
  fakes::FakeClock clock;
  fakes::FakeRandom random;
  LinkControls events{controls, log};
  DeviceLink link{params, state, events, line, scanner, dialogs, clock};
  Operations ops;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  constexpr size_t kHeader = 11;
  if (size < kHeader) return 0;
  static Images images;
  images.Erase();
  Rig rig(images);
  rig.state.extendedFrameMode = input[0] & 1;
  if (input[0] & 2) {
    rig.params.familyCode = kFamilyM16CR32C;
    rig.params.flashStartAddress = 0xFFF40000;
  }
  rig.state.blockMode = (input[0] >> 2) & 1;
  rig.state.dataFlashPresent = (input[0] >> 3) & 1;
  rig.params.flashSize = Get16(input, 2);
  rig.params.dataFlashSize = rig.params.dataFlashExtent = Get16(input, 4);
  rig.params.startBlock = Get16(input, 6);
  rig.params.endBlock = Get16(input, 8);
  rig.params.chipTypeCode = input[10];
  (rig.ops.*kCommands[input[1] % std::size(kCommands)])();

  size_t at = kHeader;
  fakes::Bytes wire(kBufferSize);
  while (at + 3 <= size && !rig.line.writes.empty()) {
    const uint8_t result = input[at];
    const size_t length = std::min<size_t>(Get16(input, at + 1), size - at - 3);
    at += 3;
    fakes::Bytes raw(8, 0);
    raw[0] = rig.link.FrameBuffer()[0];  // the command the host sent last
    raw[1] = result;
    raw.insert(raw.end(), input + at, input + at + length);
    at += length;
    raw.resize(std::min(raw.size(), kMaxRawLength));
    wire.resize(kBufferSize);
    wire.resize(KorvexEnCodeTxBuffer(raw.data(), wire.data(), static_cast<uint16_t>(raw.size())));
    rig.line.writes.clear();
    rig.line.Deliver(wire);
    for (const fakes::Bytes& frame : rig.line.writes)
      if (frame.size() > kBufferSize) std::abort();
  }
  return 0;
}
