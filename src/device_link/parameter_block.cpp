// The parameter block: the target parameters as every command, programming and configuration
// frame carries them.
#include "common/byte_order.h"
#include "device_link/device_link.h"

namespace korvex {

void DeviceLink::WriteParameterBlock(size_t p) {
  const TargetParams& t = params_;
  uint8_t* b = frame_.data() + p;
  Put16(b, 0, t.flashSize);
  Put16(b, 2, t.blockCount);
  b[4] = t.resetPowerFlags;
  b[5] = t.chipCapabilityCode;
  Put16(b, 6, t.dataFlashExtent);
  Put16(b, 8, t.dataFlashWord);
  b[10] = t.interfaceByte;
  b[11] = t.protectionByte;
  b[12] = t.flashUnitCount;
  b[13] = t.reservedByte1;
  b[14] = t.reservedByte2;
  b[15] = t.oscillatorIndex;
  Put16(b, 16, t.chipSpecialSum);
  Put16(b, 18, t.chipAdditiveSum);
  Put16(b, 20, t.dataFlashSpecialSum);
  Put16(b, 22, t.dataFlashAdditiveSum);
  b[24] = t.operationFlags;
  b[25] = t.clockCode;
  Put16(b, 26, t.blockRangeChecksum);
  b[28] = t.vddSettleTime;
  b[29] = t.resetSettleTime;
  Put16(b, 30, t.optionWord1);
  if (t.familyCode == kFamilyM16CR32C) {
    // The M16C/R32C firmware takes its windows as 16-bit values.
    Put16(b, 32, static_cast<uint16_t>(t.dataFlashWindowStart >> 8));
    Put16(b, 34, static_cast<uint16_t>(t.e2WindowStart));
    Put16(b, 36, static_cast<uint16_t>(t.dataFlashWindowEnd >> 8));
    Put16(b, 38, static_cast<uint16_t>(t.e2WindowEnd));
  } else {
    Put32(b, 32, t.dataFlashStartAddress);
    Put32(b, 36, t.dataFlashEndAddress);
  }
  Put16(b, 40, t.startBlock);
  Put16(b, 42, t.endBlock);
  Put16(b, 44, t.rangeStartPage);
  Put16(b, 46, t.rangeEndPage);
  if (!state_.extendedFrameMode) return;

  b[48] = t.serialNumberEnable;
  b[49] = t.serialNumberLength;
  b[50] = t.serialNumberIncrement;
  b[51] = 0;
  b[52] = 0;
  Put24(b, 53, t.serialNumberAddress);
  Put32(b, 56, t.serialNumberLow);
  Put16(b, 60, static_cast<uint16_t>(t.serialNumberHigh));
  Put16(b, 62, t.flashShieldEndBlock);
  b[64] = t.quantityLimitEnable;
  b[65] = 0;
  Put32(b, 66, static_cast<uint32_t>(t.quantityLimit));
  Put16(b, 70, t.optionWord2);
  Put32(b, 72, t.chipCrc32);
  Put32(b, 76, t.combinedCrcWord);
  for (size_t i = 0; i < 12; ++i) b[80 + i] = t.ocdId[i];
  Put16(b, 92, t.flashShieldStartBlock);
  // Bytes 94 and 95 belong to the frame: command and programming frames put the block size there.
}

}  // namespace korvex
