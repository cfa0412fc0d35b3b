// Choosing a chip: the window and the target parameters follow it.
#include "chips/chip_set_m16c.h"
#include "chips/chip_set_v850.h"
#include "chips/data_flash_controls.h"
#include "chips/effective_data_size.h"
#include "common/text_format.h"
#include "images/image_reports.h"
#include "images/object_loading.h"
#include "workbench/workbench.h"

namespace korvex {

namespace {

constexpr uint8_t kTypeSpecialInterface = 0x96;  // wants bit 7 of the interface byte
constexpr uint8_t kTypeBoardClock = 0xB0;
constexpr uint8_t kFirstV850E2Type = 0xC0;
constexpr uint8_t kNoMainReadBit = 0x80;        // capability: the chip cannot be read back
constexpr uint8_t kBootBlockCapability = 0x05;  // capability low nibble: boot block end settable
constexpr const char* kCsiChip = "uPD70F3485";  // runs over CSI at 5 V with a 16 MHz oscillator
constexpr int kOsc16MHz = 4;

}  // namespace

void Workbench::DevButtonClick() {
  // A cancelled dialog changes nothing. The name goes into the edit last: MCUNameEditChange works
  // from that text and from params, which must describe the chosen chip by then.
  if (!dialogs_.ShowChipSelect(chipSelect)) return;
  DataFlashControls(controls, params);
  SetText(controls.MCUNameEdit, chipSelect.SelectedChip());
}

void Workbench::BitBtnCfgClick() { dialogs_.ShowOptionOcdId(optionOcdId); }

// Fits the window and the target parameters to the chip named in the edit. The family code in
// params, not the name, picks the branch, and each branch sets what the other one hid or disabled,
// so switching between families leaves nothing behind. The steps after the branches run for either
// family.
void Workbench::MCUNameEditChange() {
  Controls& c = controls;
  TargetParams& t = params;
  const std::string& name = c.MCUNameEdit.text;

  log.Append("> 芯片 \"" + name + "\" 已选择！ " + clock_.ShortDate() + "," + clock_.LongTime());
  log.Append(std::string(49, '-'));
  state.chipConfirmed = 1;

  const bool v850 = t.familyCode == kFamilyV850;
  c.RadGropClk.enabled = c.ComboBoxOsc.enabled = v850;
  c.ChkBoxSecu.visible = v850;
  c.SpdBtnRdData.enabled = c.DataFlashRD1.enabled = t.dataFlashSize != 0;

  if (v850) {
    c.SpdBtnRdE2x.visible = c.E2Command1.visible = c.TabSheetE2.visible = false;
    c.LoadE2Data1.visible = c.SaveE2Data1.visible = false;
    c.Download1.visible = c.AutoProg1.visible = c.ReadChipSignature1.visible = true;
    c.SpdBtnRdChipInfo.visible = c.GrpBoxBlk.visible = c.PanelNEC.visible = c.GroupBoxIFNEC.visible = true;
    c.PanelRensas.visible = false;
    c.TabSheetBurn.enabled = c.GroupBoxIFNEC.enabled = true;

    // Unchecked for every V850 chip before the button is enabled or disabled, so a choice made for
    // an earlier chip cannot stay selected where type codes from 0xC0 on disable it.
    SetChecked(controls, c.RadioBtnCSIHS, false);
    c.RadioBtnCSIHS.enabled = t.chipTypeCode < kFirstV850E2Type;
    ChipSetV850(c, t, name);
    c.LabelChipInfo.caption = ChipInfoText(t);
    CapabilityAndVoltage(c, t);
    // Only bit 7 changes: 0x03 becomes 0x83 for this type. The other branch clears the bit, which
    // an earlier chip may have left set.
    if (t.chipTypeCode == kTypeSpecialInterface)
      t.interfaceByte |= 0x80;
    else
      t.interfaceByte &= 0x7F;
    if (t.chipTypeCode == kTypeBoardClock) TypeB0Settings(c, t);

    // Blocks count from 0: with 128 blocks the last is 127. The limits are set before the values,
    // and both the block range and the flash shield range start out covering the whole chip.
    const int lastBlock = t.blockCount - 1;
    c.SpinEditBlkSR.maxValue = c.SpinEditBlkED.maxValue = lastBlock;
    SetValue(c.SpinEditBlkSR, 0);
    SetValue(c.SpinEditBlkED, lastBlock);
    t.flashShieldStartBlock = 0;
    t.flashShieldEndBlock = static_cast<uint16_t>(lastBlock);
    // An M16C/R32C file's ID code is no OCD-ID of this chip: a debugger password nobody chose.
    if (ocdIdFromFile_) t.ocdId = TargetParams{}.ocdId;
    // Cleared so the reset happens once: an OCD-ID entered afterwards is kept when another V850
    // chip is chosen.
    ocdIdFromFile_ = false;

    // The capability code carries two separate facts. 0x85 has bit 7 set, so reading is disabled,
    // and low nibble 5, so the boot block end can be set.
    c.SpdBtnRdMain.enabled = c.ReadMemory1.enabled = (t.chipCapabilityCode & kNoMainReadBit) == 0;
    c.SpinEditBB.enabled = (t.chipCapabilityCode & 0x0F) == kBootBlockCapability;
  } else if (t.familyCode == kFamilyM16CR32C) {
    c.Download1.visible = c.AutoProg1.visible = c.ReadChipSignature1.visible = false;
    c.SpdBtnRdChipInfo.visible = false;
    SetChecked(controls, c.RadioBtnCP, true);
    c.TabSheetBurn.enabled = c.GroupBoxIFNEC.enabled = false;
    // The E2 controls, unlike the rest of this branch, depend on the chip: they show only when it
    // has E2 memory.
    const bool e2 = t.e2Size != 0;
    c.SpdBtnRdE2x.visible = c.TabSheetE2.visible = c.E2Command1.visible = e2;
    c.PanelNEC.visible = c.GrpBoxBlk.visible = false;
    c.PanelRensas.visible = true;
    ChipSetM16CR32(c, t, link.blockCounter, link.operationBlockCount);
    c.LabelChipInfo.caption = ChipInfoText(t);
    c.LoadE2Data1.visible = c.SaveE2Data1.visible = e2;
  }

  // Placed after the family branches so that this chip's voltage, oscillator and interface are the
  // last ones chosen. The match is on the exact name.
  if (name == kCsiChip) {
    SetChecked(controls, c.RadioButtonV5, true);
    SetItemIndex(c.ComboBoxOsc, kOsc16MHz);
    SetChecked(controls, c.RadioBtnCSI, true);
  }
  EnAutoProgClick();
  if (MainFileFitsChip(imageContext) && state.fileLoaded) {
    // The loaded file again, over the new chip's range.
    RefreshMainFlash(imageContext);
    // Types 0x90..0x9F only. It comes after the refresh because it works on the main flash image
    // that the refresh has just renewed.
    if ((t.chipTypeCode >> 4) == 0x9) EffectiveDataSize();
  }
}

// The korvex:: is needed: inside the class the plain name finds this member, which takes no
// arguments and hides the free function.
void Workbench::EffectiveDataSize() { korvex::EffectiveDataSize(params, images.images.MainFlash(), log); }

// Takes the ID code out of the main flash image into params; the panel is rewritten only when
// TakeIdCode reports success.
void Workbench::ShowIdCode() {
  if (TakeIdCode(params, images.images.MainFlash())) {
    // The Renesas panel shows the seven ID code bytes and the OFS byte behind them.
    const auto show = [](Edit& edit, uint8_t byte) { SetText(edit, Format("%02X", byte)); };
    const auto keys = controls.EditKeys();
    for (size_t i = 0; i < keys.size(); ++i) show(*keys[i], params.ocdId[i]);
    show(controls.EditOFS, params.ocdId[7]);
  }
  // Read by MCUNameEditChange, which drops the ID code when a V850 chip is chosen next. It is set
  // even when the panel was not updated.
  ocdIdFromFile_ = true;
}

}  // namespace korvex
