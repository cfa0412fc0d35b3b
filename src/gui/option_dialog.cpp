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

  auto label = [this](Label& control, const char* name, int x, int y) {
    auto* w = new QLabel(this);
    w->setGeometry(x, y, 110, 22);
    binder_.Bind(w, control, name);
  };
  label(model.LabelOID, "LabelOID", 12, 16);
  label(model.LabelOption, "LabelOption", 12, 48);
  label(model.LabelFSWS, "LabelFSWS", 12, 80);
  label(model.LabelFSWE, "LabelFSWE", 12, 112);

  auto* oid = new QLineEdit(this);
  oid->setGeometry(120, 16, 248, 22);
  binder_.Bind(oid, model.EditOID, "EditOID");
  auto* option = new QLineEdit(this);
  option->setGeometry(120, 48, 100, 22);
  binder_.Bind(option, model.EditOption, "EditOption");
  auto* start = new QSpinBox(this);
  start->setGeometry(120, 80, 100, 22);
  binder_.Bind(start, model.SpinEditFSWS, "SpinEditFSWS");
  auto* end = new QSpinBox(this);
  end->setGeometry(120, 112, 100, 22);
  binder_.Bind(end, model.SpinEditFSWE, "SpinEditFSWE");

  auto* ok = new QPushButton(this);
  ok->setGeometry(268, 108, 100, 28);
  ok->setDefault(true);
  ok->setAutoDefault(true);
  binder_.Bind(ok, model.BitBtn1, "BitBtn1");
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
