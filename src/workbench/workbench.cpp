// Construction, start-up, shutdown, the key preview and the information log's commands.
#include "workbench/workbench.h"

#include "chips/chip_set_m16c.h"
#include "chips/effective_data_size.h"
#include "images/image_reports.h"
#include "images/image_saving.h"
#include "images/object_loading.h"
#include "workbench/busy_controls.h"
#include "workbench/log_file.h"

namespace korvex {

namespace {

constexpr const char* kSaveInfoTitle = "Save to Korvex715xx Project File";
constexpr const char* kSaveInfoFilter = "Korvexxx Project File(*.Txt)|*.Txt";
// What may not change while an operation runs: it would change what the operation sends.
constexpr const char* kBusyLoadFile = "> 操作进行中，不能加载文件！";
// Refuses both ways of choosing a chip, the button and a change of the name field.
constexpr const char* kBusyChip = "> 操作进行中，不能选择芯片！";
constexpr const char* kBusySetting = "> 操作进行中，不能更改设置！";

}  // namespace

// The operations object gets its hooks while the workbench is still being built. They capture this
// and reach members such as records and files_, so they must not be called before construction has
// finished. Members are initialised in the order the class declares them, whatever the order
// written here. The handlers are wired last, once the link and operation controls are set up.
Workbench::Workbench(const Machine& machine)
    : link(params, state, linkListeners, machine.line, machine.scanner, machine.dialogs, machine.clock),
      imageContext{images,
                   params,
                   state,
                   imageControls,
                   log,
                   machine.dialogs,
                   machine.files,
                   machine.clock,
                   [this] { EffectiveDataSize(); },
                   [this] { ShowIdCode(); }},
      operations(params, state, controls, log, link, machine.dialogs, machine.clock, machine.random,
                 OperationImages{images.images.MainFlash(), images.images.DataFlash(), images.images.E2()},
                 Hooks()),
      chipSelect(params, machine.dialogs),
      optionOcdId(params, machine.dialogs),
      dialogs_(machine.dialogs),
      clock_(machine.clock),
      random_(machine.random),
      files_(machine.files),
      line_(machine.line) {
  linkControls.SetUp(link);
  operations.SetUpControls();
  WireHandlers();
}

// Lets the operations reach the workbench without knowing its class: gathering the settings,
// refreshing the images, converting text and keeping records. The entries fill the structure by
// position, so their order must match its declaration.
OperationHooks Workbench::Hooks() {
  return OperationHooks{
      [this] { return GatherSettingsForOperation(); },
      [this] { RefreshMainFlash(imageContext); },
      [this] { RefreshDataFlash(imageContext); },
      [this] { RefreshE2Data(imageContext); },
      [this] { EffectiveDataSize(); },
      [this](const std::string& text) { return files_.ToCodePage(text); },
      [this](uint8_t operationCode, bool automaticRun) {
        // The answer is passed back, because false means that the operation must not start.
        return records.OperationStarting(operationCode, automaticRun);
      },
      [this](const std::string& mainSum, const std::string& dataFlashSum) {
        records.ChipSumsRead(mainSum, dataFlashSum);
      },
  };
}

void Workbench::WireHandlers() {
  Controls& c = controls;
  c.SpdBtnExit.onClick = [this] { SpdBtnExitClick(); };
  c.Exit1.onClick = [this] { SpdBtnExitClick(); };
  c.About1.onClick = [this] { About1Click(); };
  c.ClearInformation1.onClick = [this] { ClearInformation1Click(); };

  const struct {
    Handler* onClick;
    void (*command)(ImageContext&);
  } kImageCommands[] = {
      {&c.SaveFile1.onClick, FileSaveBtnClick},
      {&c.SaveDataFlash.onClick, SaveDataFlashClick},
      {&c.SaveE2Data1.onClick, SaveE2Data1Click},
  };
  // Saving is not wrapped in WhenIdle, so images can still be saved while an operation runs; the
  // loads below are refused. The command is copied into the handler, since the table ends with
  // this function.
  for (const auto& binding : kImageCommands)
    *binding.onClick = [this, command = binding.command] { command(imageContext); };
  const struct {
    Handler* onClick;
    void (*command)(ImageContext&);
  } kLoadCommands[] = {
      {&c.SpdBtnOpen.onClick, FileOpenBtnClick},
      {&c.Execute1.onClick, FileOpenBtnClick},
      {&c.LoadDataFlash.onClick, LoadDataFlashClick},
      {&c.LoadE2Data1.onClick, LoadE2Data1Click},
  };
  for (const auto& binding : kLoadCommands)
    *binding.onClick = WhenIdle(kBusyLoadFile, [this, command = binding.command] { command(imageContext); });
  // The grids' popups act on the image of the page shown.
  c.N6.onClick = [this] { N6Click(imageContext, controls.ViewPage.activePage); };
  // The page is read when the command runs, not when it is wired, so the popup follows the page
  // then shown.
  c.LoadDataFlashCmd.onClick =
      WhenIdle(kBusyLoadFile, [this] { LoadDataFlashCmdClick(imageContext, controls.ViewPage.activePage); });
  c.Copy1.onClick = [this] { Copy1Click(); };
  c.SaveInformationToFile1.onClick = [this] { SaveInformationToFile1Click(); };

  const struct {
    Handler* handler;
    void (Workbench::*command)();
  } kSettings[] = {
      {&c.RadioBtnUART.onClick, &Workbench::RadioBtnUARTClick},
      {&c.RadioBtnCSI.onClick, &Workbench::RadioBtnCSIClick},
      {&c.RadioBtnCSIHS.onClick, &Workbench::RadioBtnCSIHSClick},
      {&c.RadioButtonV3.onClick, &Workbench::RadioButtonV3Click},
      {&c.RadioButtonV5.onClick, &Workbench::RadioButtonV5Click},
      {&c.RadGropClk.onClick, &Workbench::RadGropClkClick},
      {&c.RadioBtnBLK.onClick, &Workbench::RadioBtnBLKClick},
      {&c.RadioBtnCP.onClick, &Workbench::RadioBtnCPClick},
      {&c.SpinEditBlkED.onChange, &Workbench::SpinEditBlkEDChange},
      {&c.CheckBoxBoot.onClick, &Workbench::CheckBoxBootClick},
      {&c.CheckBoxChip.onClick, &Workbench::CheckBoxChipClick},
      {&c.EnAutoProg.onClick, &Workbench::EnAutoProgClick},
      {&c.CheckBoxSN.onClick, &Workbench::CheckBoxSNClick},
      {&c.CheckBoxSNL.onClick, &Workbench::CheckBoxSNLClick},
      {&c.CheckBoxCtrl.onClick, &Workbench::CheckBoxCtrlClick},
      {&c.BitBtnCfg.onClick, &Workbench::BitBtnCfgClick},
  };
  // These handlers also run when code changes a control, not just on a click, so such a change
  // during an operation is refused and logged too. The member pointer is copied, because the table
  // does not outlive this function.
  for (const auto& binding : kSettings)
    *binding.handler = WhenIdle(kBusySetting, [this, command = binding.command] { (this->*command)(); });

  c.DevButton.onClick = WhenIdle(kBusyChip, [this] { DevButtonClick(); });
  c.MCUNameEdit.onChange = WhenIdle(kBusyChip, [this] { MCUNameEditChange(); });

  c.SavetoProject1.onClick = [this] { SavetoProject1Click(); };
  c.LoadProjectFile1.onClick = [this] { LoadProjectFile1Click(); };
  c.SpeedButton1.onClick = [this] { LoadProjectFile1Click(); };
}

// Wraps a handler so that the busy state is tested at each call, not at wiring time. The refusal
// text is kept as a pointer, so it has to outlive the handler, as the string constants passed here
// do.
Handler Workbench::WhenIdle(const char* refusal, Handler handler) {
  return [this, refusal, handler = std::move(handler)] {
    if (!RefusedWhileBusy(refusal)) handler();
  };
}

// Returns true when the caller has to give up, and has then already logged why.
bool Workbench::RefusedWhileBusy(const char* refusal) {
  if (!state.busy) return false;
  log.Append(refusal);
  return true;
}

void Workbench::FormShow() {
  // The current directory is noted before anything else, since the choice of log folder depends on
  // it.
  state.startupDirectory = files_.CurrentDirectory();
  ChooseLogFolder();

  state.extendedFrameMode = 0;
  state.deviceConnected = 0;
  state.blockMode = 0;
  state.dataFlashPresent = 1;
  state.fileLoaded = 0;
  state.chipConfirmed = 0;
  // All parameters go back to their defaults, dropping any chip or project set earlier. This has
  // to precede the device search below, because the link works on the same parameters and state.
  params = TargetParams{};

  Controls& c = controls;
  c.TabSheetE2.visible = false;
  c.TabSheetEep.visible = false;
  c.SpinEditBlkSR.minValue = 0;
  c.SpinEditBlkED.minValue = 0;
  c.PageControlBurn.activePage = kPageBurn;
  c.ViewPage.activePage = kPageChipSet;
  SetItemIndex(c.ComboBoxOsc, 1);

  // The download draws its random values from here.
  random_.Randomize();

  // Last, when the state and controls are ready: the port list is refreshed before the programmer
  // is looked for.
  link.BtnFreshClick();
  link.BitBtnFindDevClick();
}

void Workbench::ChooseLogFolder() {
  state.logFolder = state.startupDirectory;
  // The start-up folder is preferred and kept if it takes files; otherwise the user's data folder
  // replaces it, if there is one.
  if (files_.CanCreateIn(state.startupDirectory)) return;
  // Without a data folder either, the log file is tried where it belongs and its failure shown.
  if (const std::optional<std::string> data = files_.UserDataFolder()) state.logFolder = *data;
  NoteLogFolder();
}

void Workbench::NoteLogFolder() {
  // Silent when the log stays in the start-up folder, so the warning appears only after a real
  // change of place.
  if (state.logFolder == state.startupDirectory) return;
  log.Append("The start-up folder " + state.startupDirectory + " takes no files: the log file goes to " +
                 state.logFolder,
             LogSeverity::Warning);
}

void Workbench::FormClose() {
  // The running operation's record is finished before the line closes, so it ends as interrupted
  // and not by some event the closing might cause. It also comes before the log is saved, because
  // a record that cannot be written adds a line there.
  if (state.busy) records.Interrupted();
  if (line_.IsOpen()) line_.Close();
  // A session with fewer lines than the minimum leaves no log file behind.
  if (log.Count() < kLogFileMinLines) return;
  const std::string path = LogFileName(state.logFolder, clock_.ShortDate(), clock_.LongTime());
  WriteLogLines(path);
}

void Workbench::FormKeyPress(char key) {
  // A hidden button still counts as enabled: every blank or return starts the automatic run.
  if ((key == ' ' || key == '\r') && controls.SpdBtnAuto.enabled) Run(controls.SpdBtnAuto.onClick);
}

void Workbench::SpdBtnExitClick() {
  // The line is closed here and the window merely asked to close. FormClose tests the line again,
  // so passing through both does not close it twice.
  if (line_.IsOpen()) line_.Close();
  closeRequested = true;
}

void Workbench::About1Click() { dialogs_.ShowAbout(); }

// The namespace is needed, because the member of the same name hides the free function and the
// call would not find it.
void Workbench::ShowBusyState() { korvex::ShowBusyState(controls, state); }

void Workbench::ClearInformation1Click() { log.Clear(); }

void Workbench::Copy1Click() { dialogs_.SetClipboard(log.Text()); }

void Workbench::SaveInformationToFile1Click() {
  FileDialogRequest request;
  request.title = kSaveInfoTitle;
  request.filter = kSaveInfoFilter;
  const FileDialogResult chosen = dialogs_.SaveFile(request);
  // Cancelling the dialog writes nothing and shows no message.
  if (!chosen.accepted) return;
  // The same text as the log file; a file that cannot be written is reported, not dropped.
  WriteLogLines(chosen.path);
}

// Shared by the automatic log at closing and the save command, so both report a failure the same
// way, with the path and the reason. The log itself is left as it was, so the operator can try
// another place.
void Workbench::WriteLogLines(const std::string& path) {
  if (const AtomicFileResult written = files_.WriteTextLines(path, log.Lines()); !written)
    dialogs_.ShowMessage(MessageKind::Plain,
                         std::string(kLogFileError) + "\n" + path + ": " + written.Reason());
}

}  // namespace korvex
