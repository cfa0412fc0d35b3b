#include "gui/control_binding.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/qt_text.h"

namespace korvex::gui {

namespace {

void SyncState(QWidget* widget, const Control& control) {
  // Its own state, not the one a disabled parent lends it.
  const bool enabled = ShownEnabled(control);
  if (widget->testAttribute(Qt::WA_ForceDisabled) == enabled) widget->setEnabled(enabled);
  // Until shown or hidden explicitly, a child follows its parent: state it once.
  if (!widget->testAttribute(Qt::WA_WState_ExplicitShowHide) || widget->isHidden() == control.visible)
    widget->setVisible(control.visible);
}

template <class W>
void SetTextIfChanged(W* widget, const QString& text) {
  if (widget->text() != text) widget->setText(text);
}

}  // namespace

void ControlBinder::Bind(QWidget* widget, Control& control, const char* name) {
  widget->setObjectName(name);
  Add([widget, &control] { SyncState(widget, control); });
}

void ControlBinder::Bind(QAbstractButton* widget, Button& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  QObject::connect(widget, &QAbstractButton::clicked, [this, &control] {
    Run(control.onClick);
    AfterInput();
  });
  Add([widget, &control] {
    SetTextIfChanged(widget, Q(control.caption));
    if (widget->toolTip() != Q(control.hint)) widget->setToolTip(Q(control.hint));
  });
}

void ControlBinder::Bind(QAction* action, MenuItem& control, const char* name) {
  action->setObjectName(name);
  QObject::connect(action, &QAction::triggered, [this, &control] {
    Run(control.onClick);
    AfterInput();
  });
  Add([action, &control] {
    if (action->text() != Q(control.caption)) action->setText(Q(control.caption));
    const QKeySequence shortcut(Q(control.shortcut));
    if (action->shortcut() != shortcut) action->setShortcut(shortcut);
    // A hidden action counts as disabled in Qt: its own state matters once it is shown.
    if (action->isVisible() != control.visible) action->setVisible(control.visible);
    if (control.visible && action->isEnabled() != ShownEnabled(control))
      action->setEnabled(ShownEnabled(control));
  });
}

void ControlBinder::Bind(QCheckBox* widget, CheckBox& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  QObject::connect(widget, &QCheckBox::clicked, [this, &control](bool checked) {
    SetChecked(control, checked);
    AfterInput();
  });
  Add([widget, &control] {
    SetTextIfChanged(widget, Q(control.caption));
    if (widget->isChecked() != control.checked) widget->setChecked(control.checked);
  });
}

void ControlBinder::Bind(QRadioButton* widget, RadioButton& control, std::vector<RadioButton*> siblings,
                         const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  // The model decides which button of a group is checked.
  widget->setAutoExclusive(false);
  QObject::connect(widget, &QRadioButton::clicked, [this, &control, siblings] {
    SetChecked(control, true, siblings);
    AfterInput();
  });
  Add([widget, &control] {
    SetTextIfChanged(widget, Q(control.caption));
    if (widget->isChecked() != control.checked) widget->setChecked(control.checked);
  });
}

void ControlBinder::Bind(QGroupBox* widget, RadioGroup& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(8, 2, 4, 2);
  layout->setSpacing(0);
  std::vector<QRadioButton*> items;
  for (size_t i = 0; i < control.items.size(); ++i) {
    auto* item = new QRadioButton(Q(control.items[i]), widget);
    item->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
    item->setAutoExclusive(false);
    layout->addWidget(item);
    items.push_back(item);
    QObject::connect(item, &QRadioButton::clicked, [this, &control, i] {
      SetItemIndex(control, static_cast<int>(i));
      AfterInput();
    });
  }
  Add([widget, items, &control] {
    if (widget->title() != Q(control.caption)) widget->setTitle(Q(control.caption));
    for (size_t i = 0; i < items.size(); ++i) {
      const bool checked = control.itemIndex == static_cast<int>(i);
      if (items[i]->isChecked() != checked) items[i]->setChecked(checked);
    }
  });
}

void ControlBinder::Bind(QComboBox* widget, ComboBox& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  QObject::connect(widget, &QComboBox::activated, [this, widget, &control](int index) {
    // A sorted list shows the items in another order than the model holds them.
    const auto chosen = std::find(control.items.begin(), control.items.end(), S(widget->itemText(index)));
    SetItemIndex(control,
                 chosen == control.items.end() ? -1 : static_cast<int>(chosen - control.items.begin()));
    AfterInput();
  });
  Add([widget, &control] {
    QStringList items;
    for (const std::string& item : control.items) items << Q(item);
    if (control.sorted) items.sort();
    QStringList shown;
    for (int i = 0; i < widget->count(); ++i) shown << widget->itemText(i);
    const QSignalBlocker block(widget);
    if (shown != items) {
      widget->clear();
      widget->addItems(items);
    }
    // A text that is not one of the items shows in place of a selection.
    const int index = widget->findText(Q(control.text));
    if (index < 0) widget->setPlaceholderText(Q(control.text));
    if (widget->currentIndex() != index) widget->setCurrentIndex(index);
  });
}

void ControlBinder::Bind(QSpinBox* widget, SpinEdit& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  QObject::connect(widget, &QSpinBox::valueChanged, [this, &control](int value) {
    SetValue(control, value);
    AfterInput();
  });
  if (control.maxLength > 0)
    if (auto* digits = widget->findChild<QLineEdit*>()) digits->setMaxLength(control.maxLength);
  Add([widget, &control] {
    const QSignalBlocker block(widget);
    if (widget->minimum() != control.minValue || widget->maximum() != control.maxValue)
      widget->setRange(control.minValue, std::max(control.minValue, control.maxValue));
    if (widget->singleStep() != control.increment) widget->setSingleStep(control.increment);
    if (widget->value() != control.value) widget->setValue(control.value);
  });
}

void ControlBinder::Bind(QLineEdit* widget, Edit& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  QObject::connect(widget, &QLineEdit::textEdited, [this, widget, &control](const QString& typed) {
    if (control.upperCase && typed != typed.toUpper()) {
      const int cursor = widget->cursorPosition();
      widget->setText(typed.toUpper());
      widget->setCursorPosition(cursor);
    }
    SetText(control, S(widget->text()));
    AfterInput();
  });
  Add([widget, &control] {
    const int maxLength = control.maxLength > 0 ? control.maxLength : 32767;
    if (widget->maxLength() != maxLength) widget->setMaxLength(maxLength);
    if (widget->isReadOnly() != control.readOnly) widget->setReadOnly(control.readOnly);
    SetTextIfChanged(widget, Q(control.text));
  });
}

void ControlBinder::Bind(QListWidget* widget, ListBox& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  QObject::connect(widget, &QListWidget::currentRowChanged, [this, widget, &control](int row) {
    if (row < 0) return;
    control.itemIndex = row;
    Run(control.onClick);
    AfterInput();
  });
  Add([widget, &control] {
    const QSignalBlocker block(widget);
    QStringList items;
    for (const std::string& item : control.items) items << Q(item);
    bool same = widget->count() == items.size();
    for (int i = 0; same && i < widget->count(); ++i) same = widget->item(i)->text() == items[i];
    if (!same) {
      widget->clear();
      widget->addItems(items);
    }
    if (widget->currentRow() == control.itemIndex) return;
    widget->setCurrentRow(control.itemIndex);
    if (QListWidgetItem* current = widget->currentItem()) widget->scrollToItem(current);
  });
}

void ControlBinder::Bind(QLabel* widget, Label& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  Add([widget, &control] { SetTextIfChanged(widget, Q(control.caption)); });
}

void ControlBinder::Bind(QLabel* widget, Panel& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  Add([widget, &control] { SetTextIfChanged(widget, Q(control.caption)); });
}

void ControlBinder::Bind(QGroupBox* widget, GroupBox& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  Add([widget, &control] {
    if (widget->title() != Q(control.caption)) widget->setTitle(Q(control.caption));
  });
}

void ControlBinder::Bind(QProgressBar* widget, ProgressBar& control, const char* name) {
  Bind(static_cast<QWidget*>(widget), control, name);
  Add([widget, &control] {
    const int maximum = std::max(control.maxValue, 1);
    if (widget->maximum() != maximum) widget->setMaximum(maximum);
    const int value = std::clamp(control.progress, 0, maximum);
    if (widget->value() != value) widget->setValue(value);
    const char* color = control.foreColor == BarColor::Red ? "red" : "blue";
    if (widget->property("barColor").toString() != color) {
      widget->setProperty("barColor", color);
      widget->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; background: white; }"
                                           "QProgressBar::chunk { background: %1; }")
                                .arg(color));
    }
  });
}

void ControlBinder::BindTab(QTabWidget* pages, int index, TabSheet& control, const char* name) {
  pages->widget(index)->setObjectName(name);
  Add([pages, index, &control] {
    if (pages->tabText(index) != Q(control.caption)) pages->setTabText(index, Q(control.caption));
    if (pages->isTabVisible(index) != control.visible) pages->setTabVisible(index, control.visible);
    if (pages->isTabEnabled(index) != control.enabled) pages->setTabEnabled(index, control.enabled);
  });
}

void ControlBinder::Bind(QTabWidget* pages, PageControl& control, const char* name) {
  Bind(static_cast<QWidget*>(pages), control, name);
  QObject::connect(pages, &QTabWidget::currentChanged, [this, pages, &control](int index) {
    if (index < 0 || index == control.activePage) return;
    control.activePage = index;
    AfterInput();
  });
  Add([pages, &control] {
    const QSignalBlocker block(pages);
    if (pages->currentIndex() != control.activePage) pages->setCurrentIndex(control.activePage);
  });
}

void ControlBinder::Sync() {
  for (const auto& sync : syncs_) sync();
}

}  // namespace korvex::gui
