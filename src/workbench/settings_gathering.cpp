/*
 * Turns the state of the settings page into target parameters, in a fixed order. GatherSettings
 * stores the interface, operation flags, block range and timings first, then parses the serial
 * number texts, the one step that can fail. The clock and final voltage bits, oscillator,
 * protection byte and block checksum come after it, so a failed gathering leaves the parameters
 * partly updated and the caller must not go on. ApplyFamilyRangeOverride replaces the range pages
 * computed here, so it has to run afterwards.
 */
#include "workbench/settings_gathering.h"

#include "common/number_text.h"
#include "device_link/command_set.h"
#include "objfile/objfile.h"

namespace korvex {

namespace {

// Interface byte: bit 4 the programmer's clock.
constexpr uint8_t kInterfaceClockBit = 0x10;
constexpr uint8_t kInterfaceLateBits = 0x70;  // bits 4-6, written again once the texts parsed
constexpr uint8_t kInterfaceLate5V = 0x40;

// Operation flags.
constexpr uint8_t kOpEraseDataFlash = 0x01;  // also set for whole-chip mode
constexpr uint8_t kOpProgramDataFlash = 0x04;
constexpr uint8_t kOpBlockMode = 0x10;
constexpr uint8_t kOpWriteSecurity = 0xC0;

// Reset and power flags, above the reset mode in bits 0-1.
constexpr uint8_t kKeepSupplyOn = 0x10;
constexpr uint8_t kSpecialChip = 0x20;

constexpr uint8_t kTypeUnlisted = 0x80;  // no catalogue chip; comes only from project files

// A check box and the bit its tick clears. The member pointer lets a constant table serve
// whichever Controls object is passed in.
struct Prohibition {
  CheckBox Controls::*box;
  uint8_t bit;
};

constexpr Prohibition kV850E2Prohibitions[] = {
    {&Controls::CheckBoxProg, 6},
    {&Controls::CheckBoxRD, 5},
};

constexpr Prohibition kV850Prohibitions[] = {
    {&Controls::CheckBoxBoot, 4},
    {&Controls::CheckBoxRD, 3},
    {&Controls::CheckBoxProg, 2},
    {&Controls::CheckBoxBlock, 1},
};

bool IsV850E2(uint8_t chipTypeCode) {
  return chipTypeCode == 0xC0 || chipTypeCode == 0xC2 || chipTypeCode == 0xC4;
}

// Prohibitions are active low: the byte starts with all bits set and a ticked box clears its own.
// With the boot and read boxes ticked on a V850 chip, bits 4 and 3 go and 0xFF becomes 0xE7.
template <size_t N>
uint8_t ClearChecked(const Controls& controls, const Prohibition (&table)[N]) {
  uint8_t byte = 0xFF;
  for (const Prohibition& p : table)
    if ((controls.*p.box).checked) byte &= static_cast<uint8_t>(~(1u << p.bit));
  return byte;
}

std::string NotANumber(const char* setting, const std::string& text) {
  return std::string("> 设置错误：") + setting + " \"" + text + "\" 不是有效的数字，操作未执行！";
}

// Step 12 and 13: the serial-number texts. Empty when they are numbers, else the log line
// that names the first that is not (and nothing but the serial number stored).
std::string GatherSerialTexts(const Controls& c, TargetParams& t) {
  if (c.CheckBoxSNL.checked) {
    // The number is stored before the address and increment are parsed, so it stays changed even
    // when one of those is refused.
    const auto serial = ParseInteger64(c.SNEdit.text);
    if (!serial) return NotANumber("起始序列号", c.SNEdit.text);
    t.serialNumberLow = static_cast<uint32_t>(*serial);
    t.serialNumberHigh = static_cast<uint32_t>(static_cast<uint64_t>(*serial) >> 32);
  } else {
    const auto serial = ParseInteger32(c.SNEdit.text);
    if (!serial) return NotANumber("起始序列号", c.SNEdit.text);
    t.serialNumberLow = static_cast<uint32_t>(*serial);
  }
  const auto address = ParseInteger32(c.AddrEdit.text);
  if (!address) return NotANumber("起始地址", c.AddrEdit.text);
  const auto increment = ParseInteger32(c.GainEdit.text);
  if (!increment) return NotANumber("增量控制", c.GainEdit.text);
  // Address and increment are stored together once both have parsed; the casts keep the low 16 and
  // 8 bits.
  t.serialNumberAddress = static_cast<uint16_t>(*address);
  t.serialNumberIncrement = static_cast<uint8_t>(*increment);
  return {};
}

}  // namespace

uint8_t ProtectionByte(const Controls& controls, uint8_t chipTypeCode) {
  // An unlisted chip has no known bit layout, so nothing is prohibited whatever the boxes say.
  if (chipTypeCode == kTypeUnlisted) return 0xFF;
  if (IsV850E2(chipTypeCode)) return ClearChecked(controls, kV850E2Prohibitions);
  return ClearChecked(controls, kV850Prohibitions);
}

std::string GatherSettings(Controls& c, TargetParams& t, WorkbenchState& state, Dialogs& dialogs,
                           std::span<const uint8_t> mainFlash) {
  c.ViewPage.activePage = kPageChipSet;

  t.interfaceByte = c.RadioBtnUART.checked  ? kInterfaceUART
                    : c.RadioBtnCSI.checked ? kInterfaceCSI
                                            : kInterfaceCSIHS;
  if (c.RadioButtonV3.checked)
    t.interfaceByte &= static_cast<uint8_t>(~kInterface5V);
  else
    t.interfaceByte |= kInterface5V;

  const bool blockMode = c.RadioBtnBLK.checked;
  t.operationFlags = 0;
  if (c.ChkBoxSecu.checked) t.operationFlags |= kOpWriteSecurity;
  if (c.ChkBoxDFErs.checked) t.operationFlags |= kOpEraseDataFlash;
  if (c.ChkBoxDFPrg.checked) t.operationFlags |= kOpProgramDataFlash;
  // Block mode leaves data flash erasure to its check box, while whole-chip mode forces it. Whole
  // chip with the security and data flash program boxes ticked gives 0xC0 + 0x04 + 0x01 = 0xC5.
  t.operationFlags |= blockMode ? kOpBlockMode : kOpEraseDataFlash;

  // A reversed range is mended by raising the end: start 5 and end 3 become 5 to 5.
  if (c.SpinEditBlkED.value < c.SpinEditBlkSR.value) SetValue(c.SpinEditBlkED, c.SpinEditBlkSR.value);
  t.startBlock = static_cast<uint16_t>(c.SpinEditBlkSR.value);
  t.endBlock = static_cast<uint16_t>(c.SpinEditBlkED.value);
  state.blockMode = blockMode ? 1 : 0;
  // Pages are 256 bytes and the end page is inclusive. Blocks 2 to 3 of 0x800 bytes span 0x1000 to
  // 0x1FFF, which gives pages 0x10 to 0x1F.
  t.rangeStartPage = static_cast<uint16_t>((uint32_t{t.startBlock} * t.blockSize) >> 8);
  t.rangeEndPage = static_cast<uint16_t>(((uint32_t{t.endBlock} + 1) * t.blockSize >> 8) - 1);

  // The field counts tens of the control's unit, and integer division drops the rest: 125 is
  // stored as 12.
  t.vddSettleTime = static_cast<uint8_t>(c.SpinEditVddTim.value / 10);
  t.resetSettleTime = static_cast<uint8_t>(c.SpinEditRstTim.value);
  // A plain assignment that clears the old flags, so it has to come before the lines that add
  // bits.
  t.resetPowerFlags = static_cast<uint8_t>(c.RadioGrpRST.itemIndex);
  if (!c.ChkBoxVDD.checked) t.resetPowerFlags |= kKeepSupplyOn;
  if (t.specialChipFlag == 1) t.resetPowerFlags |= kSpecialChip;
  t.autoStartFlag = c.EnAutoProg.checked ? kFlagOn : 0;

  if (std::string fault = GatherSerialTexts(c, t); !fault.empty()) {
    dialogs.ShowMessage(MessageKind::Plain, kBadSerialText);
    return fault;
  }
  t.serialNumberEnable = c.CheckBoxSN.checked ? kFlagOn : 0;
  t.serialNumberLength = c.CheckBoxSNL.checked ? 8 : 4;
  if (c.CheckBoxCtrl.checked) {
    t.quantityLimitEnable = kFlagOn;
    t.quantityLimit = c.SpinEditNum.value;
  } else {
    t.quantityLimitEnable = 0;
    t.quantityLimit = -1;
  }

  // Bits 4-6 are cleared and rebuilt, while bit 7 and the interface code stay from the first pass.
  // UART at 5 V goes from 0xC0 to 0x80, back to 0xC0, and to 0xD0 with the programmer's clock.
  t.interfaceByte &= static_cast<uint8_t>(~kInterfaceLateBits);
  if (c.RadioButtonV5.checked) t.interfaceByte |= kInterfaceLate5V;
  if (c.RadGropClk.itemIndex == 0) t.interfaceByte |= kInterfaceClockBit;
  t.oscillatorIndex = static_cast<uint8_t>(c.ComboBoxOsc.itemIndex);
  t.protectionByte = 0xFF;
  // An 8-byte serial number keeps the high half it was just given.
  if (t.serialNumberLength == 4) t.serialNumberHigh = 0;
  state.dataFlashPresent = t.dataFlashSize != 0 ? 1 : 0;

  // Without a catalogue entry the unit count follows from the flash size: up to 128 gives 1, 384
  // gives 3.
  if (t.chipTypeCode == kTypeUnlisted)
    t.flashUnitCount = static_cast<uint8_t>(t.flashSize <= 128 ? 1 : t.flashSize / 128);
  else
    t.protectionByte = ProtectionByte(c, t.chipTypeCode);
  // The bytes the block range programs: on M16C/R32C chips from the window offset on.
  const uint32_t at = MainFlashWindowOffset(t);
  // The end offset is inclusive, hence the -1. With a window offset of 0, blocks 2 to 3 of 0x800
  // bytes are summed from 0x1000 to 0x1FFF.
  t.blockRangeChecksum = GetBinaryCheckSum(mainFlash, at + uint32_t{t.startBlock} * t.blockSize,
                                           at + (uint32_t{t.endBlock} + 1) * t.blockSize - 1);
  return {};
}

void ApplyFamilyRangeOverride(TargetParams& t) {
  // The shift turns addresses into 256-byte pages: 0xC0000 to 0xFFFFF becomes 0xC00 to 0xFFF.
  t.rangeStartPage = static_cast<uint16_t>(t.flashStartAddress >> 8);
  t.rangeEndPage = static_cast<uint16_t>(t.flashEndAddress >> 8);
}

}  // namespace korvex
