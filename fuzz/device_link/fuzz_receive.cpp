// Arbitrary chunks from the line into the device link, with and without a programmer
// connected, in either frame mode, with timer ticks in between and continuations that send
// the next frame or start the next stage as real operations do.
//
// Input: byte 0 flags (bit 0 connected, bit 1 extended frame mode, bit 2 family 15),
// byte 1 the operation code, then chunks: a 16-bit little-endian word (bits 0..14 the chunk
// length, bit 15: run out the watchdog first) followed by the chunk's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "device_link/device_link.h"
#include "fakes/link_rig.h"

namespace {

using namespace korvex;

struct Rig : fakes::LinkRig {
  uint8_t data[kDataBytes] = {};

  Rig() {
    line.present = {"P"};
    line.Open("P");
    // Code 23 programs block after block; code 21 moves on to a new stage; the rest only end.
    link.SetContinuation(23, [this](uint8_t result) {
      if (result != 0 && result != 6) {
        link.FailOperation(result);
        return;
      }
      link.blockCounter += 4;
      if (link.blockCounter >= link.operationBlockCount) {
        link.EndOperation(false);
        return;
      }
      link.SendProgrammingFrame(0x95, link.blockCounter, data);
    });
    link.SetContinuation(21, [this](uint8_t result) {
      state.operationCode = 19;
      link.StartOperation(1200);
      link.SendCommand(0x93, result);
    });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 2) return 0;
  Rig rig;
  rig.state.deviceConnected = input[0] & 1;
  rig.state.extendedFrameMode = (input[0] >> 1) & 1;
  if (input[0] & 4) rig.params.familyCode = kFamilyM16CR32C;
  rig.state.operationCode = input[1];
  rig.link.StartOperation(rig.params.flashSize);
  size_t at = 2;
  while (at + 2 <= size) {
    const uint16_t word = static_cast<uint16_t>(input[at] | input[at + 1] << 8);
    at += 2;
    if (word & 0x8000)
      for (int t = 0; t < kWatchdogTicks; ++t) rig.link.Timer1Timer();
    const size_t length = std::min<size_t>(word & 0x7FFF, size - at);
    rig.line.Deliver(fakes::Bytes(input + at, input + at + length));
    at += length;
    if (rig.link.ReceiveCount() >= kBufferSize) std::abort();  // never a full buffer kept
    for (const fakes::Bytes& frame : rig.line.writes)
      if (frame.size() > kBufferSize) std::abort();
    rig.line.writes.clear();
  }
  return 0;
}
