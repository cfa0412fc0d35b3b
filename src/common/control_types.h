#pragma once
// Value types of the control model. Each holds what the window's logic reads and writes of a
// control; the Qt window draws them and hands operator input back to the workbench.
//
// Code that changes a check box, option, item or text goes through the Set* helpers below:
// they run the control's handler when, and only when, the state changes, as an operator's
// click would.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace korvex {

using Handler = std::function<void()>;

struct Control {
  bool visible = true;
  bool enabled = true;
  // Off while an operation runs, whatever `enabled` says; `enabled` keeps what the chip gives.
  bool lockedWhileBusy = false;
};

// What the operator can use of a control: enabled, and not locked by a running operation.
inline bool ShownEnabled(const Control& control) { return control.enabled && !control.lockedWhileBusy; }

struct Button : Control {
  std::string caption;
  std::string hint;
  Handler onClick;
};

struct MenuItem : Control {
  std::string caption;
  std::string shortcut;  // "F5", or empty
  Handler onClick;
};

struct CheckBox : Control {
  std::string caption;
  bool checked = false;
  Handler onClick;
};

// A radio button; buttons sharing a non-empty group name exclude each other.
struct RadioButton : Control {
  std::string caption;
  std::string group;
  bool checked = false;
  Handler onClick;
};

struct RadioGroup : Control {
  std::string caption;
  std::vector<std::string> items;
  int itemIndex = -1;
  Handler onClick;
};

struct ComboBox : Control {
  std::vector<std::string> items;
  int itemIndex = -1;
  std::string text;
  bool sorted = false;
  Handler onChange;
};

struct SpinEdit : Control {
  int value = 0;
  int minValue = 0;
  int maxValue = 0;
  int increment = 1;
  int maxLength = 0;  // digits the operator may type, 0 = no limit
  Handler onChange;
};

// A list of texts; the operator's click selects an item and runs onClick.
struct ListBox : Control {
  std::vector<std::string> items;
  int itemIndex = -1;
  Handler onClick;
};

struct Edit : Control {
  std::string text;
  int maxLength = 0;  // 0 = no limit
  bool readOnly = false;
  bool upperCase = false;
  Handler onChange;
};

struct Label : Control {
  std::string caption;
};

struct Panel : Control {
  std::string caption;
};

struct GroupBox : Control {
  std::string caption;
};

// A read-only string grid; its cells come from a model (the hex views of src/images).
struct StringGrid : Control {};

struct TabSheet : Control {  // visible: the tab is shown in its page control
  std::string caption;
};

struct PageControl : Control {
  int activePage = 0;
};

enum class BarColor { Blue, Red };

struct ProgressBar : Control {
  int progress = 0;
  int maxValue = 100;
  BarColor foreColor = BarColor::Blue;
};

struct StatusBar : Control {
  std::vector<std::string> panels;
  std::vector<int> widths;
};

inline void Run(const Handler& h) {
  if (h) h();
}

inline void SetChecked(CheckBox& box, bool checked) {
  if (box.checked == checked) return;
  box.checked = checked;
  Run(box.onClick);
}

// Checking a radio button clears the others of its group (given by the caller, who owns them).
// Its click handling runs when it becomes checked: a radio button is clicked into its checked
// state, never out of it, so unchecking one from code runs nothing.
inline void SetChecked(RadioButton& button, bool checked, const std::vector<RadioButton*>& siblings = {}) {
  if (button.checked == checked) return;
  button.checked = checked;
  if (!checked) return;
  for (RadioButton* other : siblings)
    if (other != &button) other->checked = false;
  Run(button.onClick);
}

inline void SetItemIndex(RadioGroup& group, int index) {
  if (group.itemIndex == index) return;
  group.itemIndex = index;
  Run(group.onClick);
}

inline void SetItemIndex(ComboBox& box, int index) {
  if (box.itemIndex == index) return;
  box.itemIndex = index;
  box.text = index >= 0 && index < static_cast<int>(box.items.size()) ? box.items[index] : std::string();
  Run(box.onChange);
}

inline void SetText(Edit& edit, const std::string& text) {
  if (edit.text == text) return;
  edit.text = text;
  Run(edit.onChange);
}

// A spin edit keeps its value within its range, as the toolkit's does: a value beyond it is
// taken as the nearest end (a range whose maximum is below its minimum holds only the minimum).
inline void SetValue(SpinEdit& spin, int value) {
  value = std::clamp(value, spin.minValue, std::max(spin.minValue, spin.maxValue));
  if (spin.value == value) return;
  spin.value = value;
  Run(spin.onChange);
}

// --- Builders for the designed state of a control, used by the control model ---

template <class C>
C Hidden(C control) {
  control.visible = false;
  return control;
}

template <class C>
C Disabled(C control) {
  control.enabled = false;
  return control;
}

inline Button MakeButton(std::string caption, std::string hint) {
  Button b;
  b.caption = std::move(caption);
  b.hint = std::move(hint);
  return b;
}

inline MenuItem MakeMenuItem(std::string caption, std::string shortcut = {}) {
  MenuItem m;
  m.caption = std::move(caption);
  m.shortcut = std::move(shortcut);
  return m;
}

inline CheckBox MakeCheckBox(std::string caption, bool checked = false) {
  CheckBox c;
  c.caption = std::move(caption);
  c.checked = checked;
  return c;
}

inline RadioButton MakeRadio(std::string caption, std::string group, bool checked = false) {
  RadioButton r;
  r.caption = std::move(caption);
  r.group = std::move(group);
  r.checked = checked;
  return r;
}

inline RadioGroup MakeRadioGroup(std::string caption, std::vector<std::string> items, int index) {
  RadioGroup g;
  g.caption = std::move(caption);
  g.items = std::move(items);
  g.itemIndex = index;
  return g;
}

inline ComboBox MakeCombo(std::vector<std::string> items, int index) {
  ComboBox c;
  c.items = std::move(items);
  c.itemIndex = index;
  if (index >= 0 && index < static_cast<int>(c.items.size())) c.text = c.items[index];
  return c;
}

inline SpinEdit MakeSpin(int minValue, int maxValue, int value, int increment = 1, int maxLength = 0) {
  SpinEdit s;
  s.minValue = minValue;
  s.maxValue = maxValue;
  s.value = value;
  s.increment = increment;
  s.maxLength = maxLength;
  return s;
}

inline Edit MakeEdit(std::string text, int maxLength = 0) {
  Edit e;
  e.text = std::move(text);
  e.maxLength = maxLength;
  return e;
}

inline Edit ReadOnly(Edit edit) {
  edit.readOnly = true;
  return edit;
}

// Two upper-case hexadecimal digits, "FF" until something is shown.
inline Edit MakeHexByteEdit() {
  Edit e = MakeEdit("FF", 2);
  e.upperCase = true;
  return e;
}

inline Label MakeLabel(std::string caption) {
  Label l;
  l.caption = std::move(caption);
  return l;
}

inline GroupBox MakeGroup(std::string caption) {
  GroupBox g;
  g.caption = std::move(caption);
  return g;
}

inline TabSheet MakeTab(std::string caption) {
  TabSheet t;
  t.caption = std::move(caption);
  return t;
}

inline StatusBar MakeStatusBar(std::vector<std::string> panels, std::vector<int> widths) {
  StatusBar s;
  s.panels = std::move(panels);
  s.widths = std::move(widths);
  return s;
}

}  // namespace korvex
