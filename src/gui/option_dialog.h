#pragma once
// "Option and OCDID Setup": the widgets over the Option/OCD-ID model. Created once and
// shown modally each time the operator asks for it; OK is the only button.
#include <QDialog>

#include "gui/control_binding.h"

namespace korvex {
class OptionOcdIdModel;
}

namespace korvex::gui {

class OptionDialog : public QDialog {
 public:
  explicit OptionDialog(OptionOcdIdModel& model, QWidget* parent);
  // Fills the fields from the target parameters and runs until OK has stored them, or the
  // close box leaves them as they were.
  void Run();

 private:
  void AfterInput();

  OptionOcdIdModel& model_;
  ControlBinder binder_;
};

}  // namespace korvex::gui
