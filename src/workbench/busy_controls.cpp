#include "workbench/busy_controls.h"

#include <array>

#include "workbench/operations.h"

namespace korvex {

namespace {

constexpr const char* kRunningPrefix = "正在执行：";
constexpr const char* kAutomaticRunName = "自动编程";

// Each operation is named by the menu entry that starts it; the automatic run goes through the
// stages marked, and names the stage it is in.
struct OperationName {
  uint8_t code;
  MenuItem Controls::*entry;
  bool automaticRunStage;
};

constexpr OperationName kOperationNames[] = {
    {kOpDownload, &Controls::Download1, false},
    {kOpDownloadMain, &Controls::Download1, false},
    {kOpDownloadDataFlash, &Controls::Download1, false},
    {kOpReadMain, &Controls::ReadMemory1, false},
    {kOpErase, &Controls::Erase1, true},
    {kOpBlankCheck, &Controls::BlankCheck1, true},
    {kOpProgram, &Controls::Program1, true},
    {kOpProgramRange, &Controls::Program1, true},
    {kOpVerify, &Controls::Verify1, true},
    {kOpWriteOption, &Controls::WriteOption1, false},
    {kOpReadDataFlash, &Controls::DataFlashRD1, false},
    {kOpDataFlashErase, &Controls::DataFlashERS, false},
    {kOpDataFlashBlankCheck, &Controls::DataFlashBLC, false},
    {kOpDataFlashProgram, &Controls::DataFlashPRG, false},
    {kOpDataFlashVerify, &Controls::DataFlashVFY, false},
    {kOpReadChipInfo, &Controls::ReadChipSignature1, false},
    {kOpChecksum, &Controls::CheckSum1, false},
    {kOpE2Erase, &Controls::E2Erase1, false},
    {kOpE2Program, &Controls::E2Program1, false},
    {kOpReadE2, &Controls::E2Read1, false},
};

// A menu caption without its accelerator: "芯片编程(&P)" -> "芯片编程".
std::string WithoutAccelerator(const std::string& caption) {
  const size_t open = caption.rfind("(&");
  return open == std::string::npos ? caption : caption.substr(0, open);
}

// What starts another operation, loads into an image, chooses the chip, connects or changes a
// setting; the settings page's three groups hold every setting.
std::array<Control*, 41> LockedWhileBusy(Controls& c) {
  return {
      &c.SpdBtnOpen,         &c.SpdBtnRdMain,     &c.SpdBtnRdData,
      &c.SpdBtnRdChipInfo,   &c.SpdBtnRdE2x,      &c.SpdBtnBlankChk,
      &c.SpdBtnProg,         &c.SpdBtnVerify,     &c.SpdBtnErase,
      &c.SpdBtnDownLoad,     &c.SpdBtnAuto,       &c.SpeedButton1,
      &c.Execute1,           &c.LoadDataFlash,    &c.LoadE2Data1,
      &c.LoadProjectFile1,   &c.LoadDataFlashCmd, &c.Download1,
      &c.AutoProg1,          &c.BlankCheck1,      &c.Erase1,
      &c.Program1,           &c.Verify1,          &c.DataFlashBLC,
      &c.DataFlashERS,       &c.DataFlashPRG,     &c.DataFlashVFY,
      &c.ReadMemory1,        &c.DataFlashRD1,     &c.CheckSum1,
      &c.ReadChipSignature1, &c.WriteOption1,     &c.E2Erase1,
      &c.E2Program1,         &c.E2Read1,          &c.DevButton,
      &c.BtnFresh,           &c.BitBtnFindDev,    &c.GroupBoxChip,
      &c.GroupBoxBurn,       &c.GroupBoxComm,
  };
}

}  // namespace

std::string RunningOperationText(const Controls& controls, const WorkbenchState& state) {
  if (!state.busy) return {};
  for (const OperationName& operation : kOperationNames) {
    if (operation.code != state.operationCode) continue;
    const std::string name = WithoutAccelerator((controls.*operation.entry).caption);
    // The flag outlives the automatic run: only its own stages are named as part of it.
    if (state.automaticRun && operation.automaticRunStage)
      return std::string(kRunningPrefix) + kAutomaticRunName + "（" + name + "）";
    return kRunningPrefix + name;
  }
  return kRunningPrefix;
}

void ShowBusyState(Controls& controls, const WorkbenchState& state) {
  for (Control* control : LockedWhileBusy(controls)) control->lockedWhileBusy = state.busy != 0;
  controls.StatusRunning.caption = RunningOperationText(controls, state);
}

}  // namespace korvex
