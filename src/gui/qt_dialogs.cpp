#include "gui/qt_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>

#include "gui/about_dialog.h"
#include "gui/chip_select_dialog.h"
#include "gui/file_filter.h"
#include "gui/option_dialog.h"
#include "gui/qt_text.h"

namespace korvex::gui {

namespace {

struct MessageStyle {
  QMessageBox::Icon icon;
  const char* title;  // nullptr: the application's title
};

// Indexed by MessageKind.
constexpr MessageStyle kMessageStyles[] = {
    {QMessageBox::Information, "Information"},
    {QMessageBox::Warning, "Warning"},
    {QMessageBox::Critical, "Error"},
    {QMessageBox::NoIcon, nullptr},
};

}  // namespace

QtDialogs::QtDialogs(QWidget* mainWindow) : mainWindow_(mainWindow) {}

QtDialogs::~QtDialogs() {
  // Still here only when they had no window to belong to.
  delete about_.data();
  delete chipSelect_.data();
  delete option_.data();
}

void QtDialogs::ShowMessage(MessageKind kind, const std::string& text) {
  const MessageStyle& style = kMessageStyles[static_cast<int>(kind)];
  QMessageBox box(style.icon,
                  style.title ? QString::fromLatin1(style.title) : QApplication::applicationDisplayName(),
                  Q(text), QMessageBox::Ok, mainWindow_);
  box.setObjectName("MessageBox");
  // Texts can carry file names and lines of files: never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtDialogs::AskYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), Q(text),
                  QMessageBox::Yes | QMessageBox::No, mainWindow_);
  box.setObjectName("MessageBox");
  box.setTextFormat(Qt::PlainText);
  return box.exec() == QMessageBox::Yes;
}

FileDialogResult QtDialogs::RunFileDialog(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(mainWindow_, Q(request.title));
  dialog.setObjectName(save ? "SaveDialog1" : "OpenDialog1");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The descriptions already name their patterns; the ones appended for matching stay hidden.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = QtNameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(
        filters.value(std::clamp(request.filterIndex, 1, static_cast<int>(filters.size())) - 1));
  }
  dialog.setDefaultSuffix(DefaultSuffix(request.defaultExt));
  if (!request.directory.empty()) dialog.setDirectory(Q(request.directory));
  if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));

  FileDialogResult result;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
  result.accepted = true;
  result.path = S(dialog.selectedFiles().first());
  result.filterIndex = FilterEntry(filters, dialog.selectedNameFilter());
  return result;
}

FileDialogResult QtDialogs::OpenFile(const FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

FileDialogResult QtDialogs::SaveFile(const FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

bool QtDialogs::ShowChipSelect(ChipSelectModel& model) {
  if (!chipSelect_ || chipModel_ != &model) {
    delete chipSelect_.data();
    chipSelect_ = new ChipSelectDialog(model, mainWindow_);
    chipModel_ = &model;
  }
  return chipSelect_->Run();
}

void QtDialogs::ShowOptionOcdId(OptionOcdIdModel& model) {
  if (!option_ || optionModel_ != &model) {
    delete option_.data();
    option_ = new OptionDialog(model, mainWindow_);
    optionModel_ = &model;
  }
  option_->Run();
}

void QtDialogs::ShowAbout() {
  if (!about_) about_ = new AboutDialog(mainWindow_);
  about_->exec();
}

void QtDialogs::Beep() { QApplication::beep(); }

void QtDialogs::SetClipboard(const std::string& text) { QGuiApplication::clipboard()->setText(Q(text)); }

}  // namespace korvex::gui
