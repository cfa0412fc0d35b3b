#include "gui/chip_select_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "chips/chip_select_model.h"
#include "gui/qt_text.h"

namespace korvex::gui {

ChipSelectDialog::ChipSelectDialog(ChipSelectModel& model, QWidget* parent)
    : QDialog(parent), model_(model), binder_([this] { AfterInput(); }) {
  ChipSelectControls& c = model.controls;
  setObjectName("CHipSelectForm");
  setWindowTitle(Q(c.caption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(560, 420);

  auto add = [this](auto* widget, auto& control, const char* name, int x, int y, int w, int h) {
    widget->setGeometry(x, y, w, h);
    binder_.Bind(widget, control, name);
    return widget;
  };
  add(new QLabel(this), c.LabelSeries, "LabelSeries", 10, 8, 160, 20);
  add(new QListWidget(this), c.ListBoxSeries, "ListBoxSeries", 10, 30, 170, 340);
  add(new QLabel(this), c.LabelChips, "LabelChips", 190, 8, 160, 20);
  add(new QListWidget(this), c.ListBoxChips, "ListBoxChips", 190, 30, 170, 340);

  auto* ok = add(new QPushButton(this), c.BitBtnOK, "BitBtnOK", 380, 30, 80, 30);
  ok->setDefault(true);
  add(new QPushButton(this), c.BitBtnCancel, "BitBtnCancel", 468, 30, 80, 30);
  auto* nec = new QRadioButton(this);
  nec->setGeometry(380, 66, 160, 20);
  binder_.Bind(nec, c.RadioBtnNEC, {&c.RadioBtnNEC}, "RadioBtnNEC");

  auto* dataFlash = add(new QGroupBox(this), c.GroupBox2, "GroupBox2", 372, 92, 178, 132);
  const std::vector<RadioButton*> address = {&c.RadioBtnDfu, &c.RadioBtnSet};
  auto* dfu = new QRadioButton(dataFlash);
  dfu->setGeometry(10, 22, 160, 20);
  binder_.Bind(dfu, c.RadioBtnDfu, address, "RadioBtnDfu");
  auto* set = new QRadioButton(dataFlash);
  set->setGeometry(10, 46, 160, 20);
  binder_.Bind(set, c.RadioBtnSet, address, "RadioBtnSet");
  add(new QLabel(dataFlash), c.Label1, "Label1", 10, 72, 150, 20);
  add(new QLineEdit(dataFlash), c.EditAddr, "EditAddr", 10, 96, 150, 24);

  auto* info = add(new QGroupBox(this), c.GroupBox1, "GroupBox1", 372, 232, 178, 138);
  add(new QLabel(info), c.LabelFSZ, "LabelFSZ", 10, 22, 80, 22);
  add(new QLineEdit(info), c.EditFS, "EditFS", 92, 22, 76, 22);
  add(new QLabel(info), c.LabelEESZ, "LabelEESZ", 10, 52, 80, 22);
  add(new QLineEdit(info), c.EditES, "EditES", 92, 52, 76, 22);
  add(new QLabel(info), c.LabelFD2, "LabelFD2", 10, 82, 150, 22);

  add(new QLabel(this), c.LabelSelected, "LabelSelected", 10, 382, 110, 24);
  add(new QLineEdit(this), c.EditSelChip, "EditSelChip", 120, 382, 240, 24);
}

bool ChipSelectDialog::Run() {
  model_.FormShow();
  binder_.Sync();
  findChild<QWidget*>("ListBoxChips")->setFocus();
  exec();
  return model_.modalResult == ModalResult::Ok;
}

void ChipSelectDialog::AfterInput() {
  binder_.Sync();
  if (model_.modalResult != ModalResult::None) done(model_.modalResult == ModalResult::Ok ? Accepted : Rejected);
}

}  // namespace korvex::gui
