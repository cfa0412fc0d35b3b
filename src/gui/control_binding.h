#pragma once
// Binds widgets to the controls of a model. A bound widget shows its control after every
// Sync(); operator input is written into the control, its handler runs, and then the owner's
// after-input callback re-reads the whole model. The binder holds no rule of its own.
#include <QObject>
#include <QRect>
#include <functional>
#include <vector>

#include "common/control_types.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace korvex::gui {

class ControlBinder {
 public:
  explicit ControlBinder(std::function<void()> afterInput) : afterInput_(std::move(afterInput)) {}

  // Every widget gets the control's name as object name.
  void Bind(QAbstractButton* widget, Button& control, const char* name);
  void Bind(QAction* action, MenuItem& control, const char* name);
  void Bind(QCheckBox* widget, CheckBox& control, const char* name);
  // Checking a radio button clears `siblings` (its group) in the model.
  void Bind(QRadioButton* widget, RadioButton& control, std::vector<RadioButton*> siblings, const char* name);
  // A group box of radio buttons, one per item.
  void Bind(QGroupBox* widget, RadioGroup& control, const char* name);
  void Bind(QComboBox* widget, ComboBox& control, const char* name);
  void Bind(QSpinBox* widget, SpinEdit& control, const char* name);
  void Bind(QLineEdit* widget, Edit& control, const char* name);
  void Bind(QListWidget* widget, ListBox& control, const char* name);
  void Bind(QLabel* widget, Label& control, const char* name);
  void Bind(QLabel* widget, Panel& control, const char* name);
  void Bind(QGroupBox* widget, GroupBox& control, const char* name);
  void Bind(QWidget* widget, Control& control, const char* name);  // state only
  void Bind(QProgressBar* widget, ProgressBar& control, const char* name);
  // Page `index` of `pages` shows `control`: its tab is shown, hidden, enabled or disabled.
  void BindTab(QTabWidget* pages, int index, TabSheet& control, const char* name);
  // The active page follows the model; the operator's choice of tab is written back.
  void Bind(QTabWidget* pages, PageControl& control, const char* name);

  // Re-reads every bound control into its widget.
  void Sync();
  // Runs after operator input has been handed to the model.
  void AfterInput() const { afterInput_(); }

 private:
  void Add(std::function<void()> sync) { syncs_.push_back(std::move(sync)); }

  std::function<void()> afterInput_;
  std::vector<std::function<void()>> syncs_;
};

// A new `W` in `parent` at `geometry`, bound to `control`: how the windows place their widgets.
template <class W, class C>
W* AddBound(ControlBinder& binder, QWidget* parent, C& control, const char* name, const QRect& geometry) {
  auto* widget = new W(parent);
  widget->setGeometry(geometry);
  binder.Bind(widget, control, name);
  return widget;
}

}  // namespace korvex::gui
