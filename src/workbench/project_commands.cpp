// "保存到工程文件(&J)" and "加载工程文件(&P)" / "打开工程": a production set-up saved to a project
// file and restored from it.
#include "images/object_loading.h"
#include "workbench/project_file.h"
#include "workbench/workbench.h"

namespace korvex {

namespace {

constexpr const char* kNoChipText = "未选择并确认芯片型号！";
constexpr const char* kNoFileText = "未加载目标文件！";
constexpr const char* kLoadLine = "> ------------ Load Project File------------- ";
constexpr const char* kObjectFileLine = "> Load Object File:";
constexpr const char* kRelocateQuestion = "目标数据文件未发现，重新定位？Y/N!";
constexpr const char* kStoppedLine = "> 工程文件加载中止：未加载目标文件！";
// A project changes the chip, the settings and the file a running operation sends.
constexpr const char* kBusyProject = "> 操作进行中，不能加载工程文件！";

FileDialogRequest ProjectOpenDialog() {
  FileDialogRequest request;
  request.title = "Open Korvex715xx Project File";
  request.filter = "Korvexxx Project Files(*.prj)|*.prj";
  request.defaultExt = "*.prj";
  return request;
}

FileDialogRequest ProjectSaveDialog() {
  FileDialogRequest request;
  request.title = "Save to Korvex715xx Project File";
  request.filter = "Korvexxx Project File(*.prj)|*.prj";
  request.defaultExt = "PRJ";
  return request;
}

std::string SavedText(const std::string& path) { return "工程文件\" " + path + "\" 已保存！"; }
std::string NotWrittenText(const std::string& path) { return "Cannot write file \"" + path + "\""; }
std::string NotReadText(const std::string& path) { return "Cannot open file \"" + path + "\""; }
std::string PathOutsideCodePageText(const std::string& path) {
  return "目标文件路径\"" + path +
         "\"含有GBK编码以外的字符，不能保存到工程文件！请将目标文件移到只含GBK字符的路径下再保存。";
}

}  // namespace

void Workbench::ShowProjectEntries() {
  controls.LoadProjectFile1.visible = true;
  controls.SavetoProject1.visible = true;
  controls.SpeedButton1.visible = true;
}

bool Workbench::ProjectCanBeSaved() {
  if (!state.chipConfirmed) {
    dialogs_.ShowMessage(MessageKind::Information, kNoChipText);
    return false;
  }
  if (!state.fileLoaded) {
    dialogs_.ShowMessage(MessageKind::Information, kNoFileText);
    return false;
  }
  // The project file is in the code page: a path it cannot hold would come back as another path.
  if (const std::string& objectFile = controls.FileInfoEdit.text; !files_.FitsCodePage(objectFile)) {
    dialogs_.ShowMessage(MessageKind::Error, PathOutsideCodePageText(objectFile));
    return false;
  }
  return true;
}

void Workbench::SavetoProject1Click() {
  if (!ProjectCanBeSaved()) return;
  const FileDialogResult chosen = dialogs_.SaveFile(ProjectSaveDialog());
  if (!chosen.accepted) return;
  WriteProjectFile(chosen.path);
}

bool Workbench::SaveProjectFile(const std::string& path) {
  return ProjectCanBeSaved() && WriteProjectFile(path);
}

bool Workbench::WriteProjectFile(const std::string& path) {
  // The settings are not gathered first: the target parameters go as they stand.
  if (const AtomicFileResult written = files_.WriteTextLines(path, ProjectFileLines(controls, params));
      !written) {
    dialogs_.ShowMessage(MessageKind::Error, NotWrittenText(path) + ": " + written.Reason());
    return false;
  }
  dialogs_.ShowMessage(MessageKind::Plain, SavedText(path));
  return true;
}

void Workbench::LoadProjectFile1Click() {
  if (RefusedWhileBusy(kBusyProject)) return;
  const FileDialogResult chosen = dialogs_.OpenFile(ProjectOpenDialog());
  if (!chosen.accepted) return;
  LoadProjectFile(chosen.path);
}

bool Workbench::LoadProjectFile(const std::string& path) {
  if (RefusedWhileBusy(kBusyProject)) return false;
  log.Append(kLoadLine);
  const auto lines = files_.ReadTextLines(path);
  if (!lines) {
    dialogs_.ShowMessage(MessageKind::Error, NotReadText(path));
    return false;
  }
  const ProjectLoad load = ApplyProjectLines(*lines, controls, params);
  if (load.status != ProjectLoadStatus::Read) {
    // A file that is no project changes nothing; a damaged one keeps what came before the damage.
    dialogs_.ShowMessage(load.status == ProjectLoadStatus::Refused ? MessageKind::Plain : MessageKind::Error,
                         load.message);
    return false;
  }

  std::string objectFile = load.objectFile;
  if (!files_.Exists(objectFile)) {
    // The project's settings are in place now: the file loaded before is not this project's.
    const auto stopped = [this] {
      state.fileLoaded = 0;
      log.Append(kStoppedLine);
      return false;
    };
    if (!dialogs_.AskYesNo(kRelocateQuestion)) return stopped();
    const FileDialogResult chosen = RunOpenDialog(imageContext);
    if (!chosen.accepted) return stopped();
    objectFile = chosen.path;
  }
  log.Append(kObjectFileLine + objectFile);
  // As the load command does, file fields and file-loaded flag included, so that the restored
  // set-up can be programmed.
  LoadObjectFile(imageContext, objectFile);
  return state.fileLoaded != 0;
}

}  // namespace korvex
