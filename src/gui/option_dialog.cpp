#include "gui/option_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "gui/qt_text.h"
#include "workbench/option_ocdid_model.h"

namespace korvex::gui {

OptionDialog::OptionDialog(OptionOcdIdModel& model, QWidget* parent)
    : QDialog(parent), model_(model), binder_([this] { AfterInput(); }) {
  setObjectName("FormOptCID");
  setWindowTitle(Q(model.Caption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(380, 150);

  AddBound<QLabel>(binder_, this, model.LabelOID, "LabelOID", {12, 16, 104, 22});
  AddBound<QLabel>(binder_, this, model.LabelOption, "LabelOption", {12, 48, 104, 22});
  AddBound<QLabel>(binder_, this, model.LabelFSWS, "LabelFSWS", {12, 80, 104, 22});
  AddBound<QLabel>(binder_, this, model.LabelFSWE, "LabelFSWE", {12, 112, 104, 22});
  AddBound<QLineEdit>(binder_, this, model.EditOID, "EditOID", {120, 16, 248, 22});
  AddBound<QLineEdit>(binder_, this, model.EditOption, "EditOption", {120, 48, 100, 22});
  AddBound<QSpinBox>(binder_, this, model.SpinEditFSWS, "SpinEditFSWS", {120, 80, 100, 22});
  AddBound<QSpinBox>(binder_, this, model.SpinEditFSWE, "SpinEditFSWE", {120, 112, 100, 22});
  auto* ok = AddBound<QPushButton>(binder_, this, model.BitBtn1, "BitBtn1", {268, 108, 100, 28});
  ok->setDefault(true);
  ok->setAutoDefault(true);
  // After the model's OK handling: close, or go to the field it names.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (model_.closeRequested)
      accept();
    else if (auto* focus = findChild<QWidget*>(Q(model_.focusedControl)))
      focus->setFocus();
  });
}

void OptionDialog::Run() {
  model_.FormShow();
  binder_.Sync();
  if (auto* focus = findChild<QWidget*>(Q(model_.focusedControl))) focus->setFocus();
  exec();
}

void OptionDialog::AfterInput() { binder_.Sync(); }

}  // namespace korvex::gui
