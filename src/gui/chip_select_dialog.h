#pragma once
// "Chip Selection Dialog": the widgets over the chip selection model. Created once and reused;
// each opening starts again from the first series and its first chip.
#include <QDialog>

#include "gui/control_binding.h"

namespace korvex {
class ChipSelectModel;
}

namespace korvex::gui {

class ChipSelectDialog : public QDialog {
 public:
  ChipSelectDialog(ChipSelectModel& model, QWidget* parent);
  // True when the operator confirmed a chip with OK.
  bool Run();

 private:
  void AfterInput();

  ChipSelectModel& model_;
  ControlBinder binder_;
};

}  // namespace korvex::gui
