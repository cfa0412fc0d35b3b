/*
 * Builds the object behind the window's device operations and connects it to the controls. The
 * constructor keeps references to the shared parameters, state, log and link, and wraps the three
 * image spans as views for the command set. SetUpControls then makes clicks lead to the command
 * methods and registers the continuations that take the replies. It has to run before a click or a
 * reply can reach this object.
 */
#include "workbench/operations.h"

#include <algorithm>

namespace korvex {

namespace {

ImageView View(std::span<uint8_t> image) { return {image.data(), image.size()}; }

}  // namespace

// Members initialise in the order the class declares them, so views_ must stay declared ahead of
// commands_, which is built from it. The scratch buffer takes the larger of two sizes: images of
// 4096 and 1024 bytes give 4096. The E2 span needs no term of its own, being the tail of the data
// flash image.
Operations::Operations(TargetParams& params, WorkbenchState& state, Controls& controls, InfoLog& log,
                       DeviceLink& link, Dialogs& dialogs, Clock& clock, Random& random,
                       OperationImages images, OperationHooks hooks)
    : params_(params),
      state_(state),
      controls_(controls),
      log_(log),
      link_(link),
      dialogs_(dialogs),
      clock_(clock),
      random_(random),
      images_(images),
      hooks_(std::move(hooks)),
      views_{View(images.mainFlash), View(images.dataFlash), View(images.e2)},
      commands_(link, params, views_, random),
      readScratch_(std::max(images.mainFlash.size(), images.dataFlash.size())) {}

void Operations::SetUpControls() {
  Controls& c = controls_;
  // Holds pointers to the handlers, so that the assignment below reaches the controls themselves.
  // A button and its menu entry share one command; DataFlashPRG leads to DataFlashWT1Click.
  const struct {
    Handler* onClick;
    void (Operations::*command)();
  } kBindings[] = {
      {&c.SpdBtnDownLoad.onClick, &Operations::SpdBtnDownLoadClick},
      {&c.Download1.onClick, &Operations::SpdBtnDownLoadClick},
      {&c.SpdBtnErase.onClick, &Operations::SpdBtnEraseClick},
      {&c.Erase1.onClick, &Operations::SpdBtnEraseClick},
      {&c.SpdBtnBlankChk.onClick, &Operations::SpdBtnBlankChkClick},
      {&c.BlankCheck1.onClick, &Operations::SpdBtnBlankChkClick},
      {&c.SpdBtnProg.onClick, &Operations::SpdBtnProgClick},
      {&c.Program1.onClick, &Operations::SpdBtnProgClick},
      {&c.SpdBtnVerify.onClick, &Operations::SpdBtnVerifyClick},
      {&c.Verify1.onClick, &Operations::SpdBtnVerifyClick},
      {&c.SpdBtnAuto.onClick, &Operations::SpdBtnAutoClick},
      {&c.AutoProg1.onClick, &Operations::SpdBtnAutoClick},
      {&c.DataFlashERS.onClick, &Operations::DataFlashERSClick},
      {&c.DataFlashBLC.onClick, &Operations::DataFlashBLCClick},
      {&c.DataFlashPRG.onClick, &Operations::DataFlashWT1Click},
      {&c.DataFlashVFY.onClick, &Operations::DataFlashVFYClick},
      {&c.CheckSum1.onClick, &Operations::CheckSum1Click},
      {&c.SpdBtnRdMain.onClick, &Operations::ReadMemory1Click},
      {&c.ReadMemory1.onClick, &Operations::ReadMemory1Click},
      {&c.SpdBtnRdData.onClick, &Operations::DataFlashRD1Click},
      {&c.DataFlashRD1.onClick, &Operations::DataFlashRD1Click},
      {&c.SpdBtnRdChipInfo.onClick, &Operations::ReadChipSignature1Click},
      {&c.ReadChipSignature1.onClick, &Operations::ReadChipSignature1Click},
      {&c.WriteOption1.onClick, &Operations::WriteOption1Click},
      {&c.E2Erase1.onClick, &Operations::E2Erase1Click},
      {&c.E2Program1.onClick, &Operations::E2Program1Click},
      {&c.SpdBtnRdE2x.onClick, &Operations::E2Read1Click},
      {&c.E2Read1.onClick, &Operations::E2Read1Click},
  };
  // The method pointer is captured by value because kBindings ends with this function, while the
  // handlers stay. They also hold this, so the object must outlive their use.
  for (const auto& binding : kBindings)
    *binding.onClick = [this, command = binding.command] { (this->*command)(); };
  RegisterContinuations();
}

}  // namespace korvex
