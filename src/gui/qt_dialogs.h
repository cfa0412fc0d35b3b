#pragma once
// The machine's dialogs for the core, done with Qt Widgets: message boxes, a yes/no question,
// the file dialogs reporting the filter entry chosen, the modal chip selection and option
// dialogs over their models, the about box, the beep and the clipboard. The three forms are
// created once, on first use, and kept until the end, centred over the main window, which
// owns them.
#include <QPointer>

#include "common/interfaces.h"

class QWidget;

namespace korvex::gui {

class AboutDialog;
class ChipSelectDialog;
class OptionDialog;

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* mainWindow = nullptr);
  ~QtDialogs() override;
  // The window the dialogs belong to; it is built after the workbench that needs the dialogs.
  void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

  void ShowMessage(MessageKind kind, const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  FileDialogResult OpenFile(const FileDialogRequest& request) override;
  FileDialogResult SaveFile(const FileDialogRequest& request) override;
  bool ShowChipSelect(ChipSelectModel& model) override;
  void ShowOptionOcdId(OptionOcdIdModel& model) override;
  void ShowAbout() override;
  void Beep() override;
  void SetClipboard(const std::string& text) override;

 private:
  FileDialogResult RunFileDialog(const FileDialogRequest& request, bool save);

  QWidget* mainWindow_;
  QPointer<AboutDialog> about_;
  QPointer<ChipSelectDialog> chipSelect_;
  QPointer<OptionDialog> option_;
  OptionOcdIdModel* optionModel_ = nullptr;
  ChipSelectModel* chipModel_ = nullptr;
};

}  // namespace korvex::gui
