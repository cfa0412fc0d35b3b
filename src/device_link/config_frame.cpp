// The configuration frame that opens a download: the target parameters, the texts the
// programmer shows and stores, the chip detection times and two library checksums, sent twice
// and scrambled.
#include <algorithm>
#include <cstring>

#include "common/byte_order.h"
#include "device_link/command_set.h"
#include "device_link/frame_checksum.h"
#include "objfile/objfile.h"

namespace korvex {

void WriteTextField(uint8_t* frame, size_t at, size_t width, const std::string& text) {
  std::memset(frame + at, 0, width);
  if (text.empty()) {
    frame[at] = static_cast<uint8_t>(kConfigEmptyText);
    return;
  }
  std::memcpy(frame + at, text.data(), std::min(width, text.size()));
}

void CommandSet::SendConfigFrame(uint8_t command, uint16_t argument, const ConfigFrameInputs& inputs) {
  const TargetParams& t = params_;
  uint8_t* f = link_.FrameBuffer().data();
  // The frame does not assign every byte (80..131 in normal frame mode, 128..131 in extended);
  // whatever an earlier frame left there would enter both checksums and the copy.
  std::memset(f, 0, kConfigFrameLength);

  f[kHeaderCommand] = command;
  Put16(f, kHeaderArgument, argument);
  f[kHeaderFamily] = t.familyCode;
  f[kHeaderChipType] = t.chipTypeCode;
  f[kHeaderChipIndex] = t.chipIndex;
  f[kHeaderMode] = 0;
  f[kHeaderPayloadKind] = kPayloadConfig;
  std::memcpy(f + kConfigTagAt, kConfigTag, sizeof kConfigTag);
  f[kConfigFixedFFAt] = 0xFF;
  f[kConfigFixedFFAt + 1] = 0xFF;
  f[kConfigE2FlagAt] = t.v850e2Flag;
  f[kConfigDataFlashModeAt] = t.dataFlashModeCode;
  f[kConfigFamilyAt] = t.familyCode;
  f[kConfigChipTypeAt] = t.chipTypeCode;
  f[kConfigChipIndexAt] = t.chipIndex;
  f[kConfigDownloadRandomAt] = t.downloadRandomByte;
  f[kConfigAutoStartAt] = t.autoStartFlag;
  Put16(f, kConfigBlockSizeAt, t.blockSize);
  f[kConfigRandomBytesAt] = static_cast<uint8_t>(random_.Next(256));
  f[kConfigRandomBytesAt + 1] = static_cast<uint8_t>(random_.Next(256));
  Put16(f, kConfigEffectiveSizeAt, t.effectiveDataSize);
  Put16(f, kConfigBlockQuotientAt, t.effectiveBlockQuotient);
  link_.WriteParameterBlock(kConfigParameterBlockAt);

  const std::span<const uint8_t> frame(f, kConfigFrameLength);
  Put16(f, kConfigNecSumAt, GetNecCheckSum(frame, kConfigNecSumFirst, kConfigNecSumLast));
  Put16(f, kConfigBinarySumAt, GetBinaryCheckSum(frame, kConfigBinarySumFirst, kConfigBinarySumLast));

  WriteTextField(f, kConfigChipName.at, kConfigChipName.width, inputs.chipName);
  WriteTextField(f, kConfigProduct.at, kConfigProduct.width, inputs.product);
  WriteTextField(f, kConfigVersion.at, kConfigVersion.width, inputs.version);
  WriteTextField(f, kConfigDate.at, kConfigDate.width, inputs.date);
  f[kConfigTimesFFAt] = 0xFF;
  f[kConfigTimesFFAt + 1] = 0xFF;
  Put16(f, kConfigInsertTimeAt, static_cast<uint16_t>(inputs.insertSettleMs / kConfigTimeUnitMs));
  Put16(f, kConfigRemoveTimeAt, static_cast<uint16_t>(inputs.removalConfirmMs / kConfigTimeUnitMs));
  std::memset(f + kConfigTailFFFirst, 0xFF, kConfigTailFFLast - kConfigTailFFFirst + 1);

  std::memcpy(f + kConfigCopyAt, f + kConfigCopySource, kConfigCopyLength);
  const uint8_t scramble = ConfigScrambleByte(argument);
  for (size_t i = kConfigScrambledFirst; i <= kConfigScrambledLast; ++i) f[i] ^= scramble;
  Put16(f, kConfigChecksumAt, FrameChecksum(f, 0, kConfigChecksumAt - 1));
  link_.SendFrame(kConfigFrameLength);
}

}  // namespace korvex
