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

  AddBound<QLabel>(binder_, this, c.LabelSeries, "LabelSeries", {10, 8, 160, 20});
  AddBound<QListWidget>(binder_, this, c.ListBoxSeries, "ListBoxSeries", {10, 30, 170, 340});
  AddBound<QLabel>(binder_, this, c.LabelChips, "LabelChips", {190, 8, 160, 20});
  AddBound<QListWidget>(binder_, this, c.ListBoxChips, "ListBoxChips", {190, 30, 170, 340});

  auto* ok = AddBound<QPushButton>(binder_, this, c.BitBtnOK, "BitBtnOK", {380, 30, 80, 30});
  ok->setDefault(true);
  AddBound<QPushButton>(binder_, this, c.BitBtnCancel, "BitBtnCancel", {468, 30, 80, 30});
  auto* nec = new QRadioButton(this);
  nec->setGeometry(380, 66, 160, 20);
  binder_.Bind(nec, c.RadioBtnNEC, {&c.RadioBtnNEC}, "RadioBtnNEC");

  auto* dataFlash = AddBound<QGroupBox>(binder_, this, c.GroupBox2, "GroupBox2", {372, 92, 178, 132});
  const std::vector<RadioButton*> address = {&c.RadioBtnDfu, &c.RadioBtnSet};
  auto* dfu = new QRadioButton(dataFlash);
  dfu->setGeometry(10, 22, 160, 20);
  binder_.Bind(dfu, c.RadioBtnDfu, address, "RadioBtnDfu");
  auto* set = new QRadioButton(dataFlash);
  set->setGeometry(10, 46, 160, 20);
  binder_.Bind(set, c.RadioBtnSet, address, "RadioBtnSet");
  AddBound<QLabel>(binder_, dataFlash, c.Label1, "Label1", {10, 72, 150, 20});
  AddBound<QLineEdit>(binder_, dataFlash, c.EditAddr, "EditAddr", {10, 96, 150, 24});

  auto* info = AddBound<QGroupBox>(binder_, this, c.GroupBox1, "GroupBox1", {372, 232, 178, 138});
  AddBound<QLabel>(binder_, info, c.LabelFSZ, "LabelFSZ", {10, 22, 80, 22});
  AddBound<QLineEdit>(binder_, info, c.EditFS, "EditFS", {92, 22, 76, 22});
  AddBound<QLabel>(binder_, info, c.LabelEESZ, "LabelEESZ", {10, 52, 80, 22});
  AddBound<QLineEdit>(binder_, info, c.EditES, "EditES", {92, 52, 76, 22});
  AddBound<QLabel>(binder_, info, c.LabelFD2, "LabelFD2", {10, 82, 150, 22});

  AddBound<QLabel>(binder_, this, c.LabelSelected, "LabelSelected", {10, 382, 110, 24});
  AddBound<QLineEdit>(binder_, this, c.EditSelChip, "EditSelChip", {120, 382, 240, 24});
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
  if (model_.modalResult != ModalResult::None)
    done(model_.modalResult == ModalResult::Ok ? Accepted : Rejected);
}

}  // namespace korvex::gui
