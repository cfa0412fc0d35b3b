/*
 * Each test binds real Qt widgets to plain control models and checks both directions. Changes made
 * to a model reach its widget only when Sync runs, and do not count as input. Input on a widget
 * goes to the model first, then to the model's handler, and then to the binder's callback, which
 * here syncs again so that the widgets show whatever the handler changed.
 */
#include "gui/control_binding.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "modal.h"

namespace korvex::gui {
namespace {

// A window of bound widgets over a few controls; counts the re-reads after input.
struct Bound : ::testing::Test {
  // Owns the widgets made by Make. It is declared before the binder, so the binder is destroyed
  // first, while the widgets still exist.
  QWidget window;
  int afterInput = 0;
  // The lambda names the binder it is passed to; that works because it runs only on input, after
  // construction has finished.
  ControlBinder binder{[this] {
    ++afterInput;
    binder.Sync();
  }};

  template <class W, class C>
  W* Make(C& control, const char* name) {
    auto* widget = new W(&window);
    binder.Bind(widget, control, name);
    return widget;
  }
};

TEST_F(Bound, ButtonShowsItsControlAndClickRunsTheHandlerThenTheReRead) {
  Button control;
  control.caption = "编程";
  control.hint = "对目标MCU进行代码的烧写";
  int clicks = 0;
  control.onClick = [&] {
    ++clicks;
    control.enabled = false;  // a handler that changes its own control
  };
  auto* button = Make<QPushButton>(control, "SpdBtnProg");
  binder.Sync();
  window.show();
  EXPECT_EQ(button->objectName(), "SpdBtnProg");
  EXPECT_EQ(button->text(), QString::fromUtf8("编程"));
  EXPECT_EQ(button->toolTip(), QString::fromUtf8("对目标MCU进行代码的烧写"));

  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(afterInput, 1);
  // The handler disabled only the model; the button follows because the re-read comes after the
  // handler.
  EXPECT_FALSE(button->isEnabled());
}

TEST_F(Bound, ControlsHiddenInTheModelStayHiddenWhenTheWindowIsShown) {
  CheckBox shown, hidden;
  hidden.visible = false;
  auto* a = Make<QCheckBox>(shown, "a");
  auto* b = Make<QCheckBox>(hidden, "b");
  binder.Sync();  // before the window is on screen, as the main window does
  window.show();
  EXPECT_TRUE(a->isVisible());
  // Showing a window also shows its children, except those hidden explicitly, so the Sync before
  // it must have hidden this one itself.
  EXPECT_FALSE(b->isVisible());
  hidden.visible = true;
  shown.visible = false;
  binder.Sync();
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(b->isVisible());
}

TEST_F(Bound, CheckBoxClickGoesThroughTheModel) {
  CheckBox control;
  int clicks = 0;
  control.onClick = [&] { ++clicks; };
  auto* box = Make<QCheckBox>(control, "EnAutoProg");
  binder.Sync();
  window.show();
  // Aimed near the left edge, where the indicator is, since a click in the middle of a wide box
  // may fall outside the part that reacts.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
  EXPECT_TRUE(control.checked);
  EXPECT_EQ(clicks, 1);

  // SetChecked runs onClick as well, which is why the count reaches 2 after a single mouse click.
  SetChecked(control, false);  // from code: the widget follows at the next re-read
  binder.Sync();
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(clicks, 2);
}

TEST_F(Bound, RadioButtonsOfAGroupExcludeEachOtherInTheModel) {
  RadioButton uart, csi;
  uart.checked = true;
  int csiClicks = 0;
  csi.onClick = [&] { ++csiClicks; };
  auto* a = new QRadioButton(&window);
  auto* b = new QRadioButton(&window);
  b->move(0, 30);
  // Each button is bound together with the whole group, so that choosing one can clear the others
  // in the model and not just on screen.
  binder.Bind(a, uart, {&uart, &csi}, "RadioBtnUART");
  binder.Bind(b, csi, {&uart, &csi}, "RadioBtnCSI");
  binder.Sync();
  window.show();

  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
  EXPECT_TRUE(csi.checked);
  EXPECT_FALSE(uart.checked);
  EXPECT_FALSE(a->isChecked());
  EXPECT_EQ(csiClicks, 1);

  // A click on the chosen button changes nothing, so the handler must not run a second time.
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));  // already checked
  EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(csiClicks, 1);
}

TEST_F(Bound, RadioGroupItemsSetTheItemIndex) {
  RadioGroup control;
  control.caption = "时钟模式";
  control.items = {"编程器输出时钟", "在板时钟晶振"};
  control.itemIndex = 0;
  int clicks = 0;
  control.onClick = [&] { ++clicks; };
  // The test adds no radio buttons of its own: the binder makes one for each item inside the group
  // box.
  auto* group = Make<QGroupBox>(control, "RadGropClk");
  group->resize(200, 80);
  binder.Sync();
  window.show();
  auto items = group->findChildren<QRadioButton*>();
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0]->isChecked());
  QTest::mouseClick(items[1], Qt::LeftButton, {}, QPoint(4, items[1]->height() / 2));
  EXPECT_EQ(control.itemIndex, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(items[0]->isChecked());
}

TEST_F(Bound, ComboShowsItsItemsAndATextThatIsNoItem) {
  ComboBox control;
  control.text = "请选择通讯口......";
  int changes = 0;
  control.onChange = [&] { ++changes; };
  auto* combo = Make<QComboBox>(control, "ComboBoxCOM");
  binder.Sync();
  EXPECT_EQ(combo->count(), 0);
  // The text matches no item, so nothing is selected and the text is shown as the placeholder
  // instead.
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->placeholderText(), QString::fromUtf8("请选择通讯口......"));

  control.items = {"/dev/ttyUSB1", "/dev/ttyUSB0"};
  control.sorted = true;
  control.text = "/dev/ttyUSB1";
  binder.Sync();
  EXPECT_EQ(combo->itemText(0), "/dev/ttyUSB0");
  EXPECT_EQ(combo->currentText(), "/dev/ttyUSB1");
  EXPECT_EQ(changes, 0);  // re-reading is not input

  // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test emits it by
  // hand. That does not move the selection; the new current text below comes from the re-read.
  emit combo->activated(0);  // the first item shown is the model's second
  EXPECT_EQ(control.itemIndex, 1);
  EXPECT_EQ(control.text, "/dev/ttyUSB0");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(afterInput, 1);
  EXPECT_EQ(combo->currentText(), "/dev/ttyUSB0");
}

TEST_F(Bound, SpinEditFollowsRangeAndValueAndReportsTyping) {
  SpinEdit control;
  control.minValue = 0;
  control.maxValue = 127;
  control.value = 5;
  int changes = 0;
  control.onChange = [&] { ++changes; };
  auto* spin = Make<QSpinBox>(control, "SpinEditBlkED");
  binder.Sync();
  EXPECT_EQ(spin->maximum(), 127);
  EXPECT_EQ(spin->value(), 5);

  control.maxValue = 255;
  control.value = 255;
  // The range has to reach the widget before the value: under the old maximum of 127, QSpinBox
  // would cut 255 down to 127.
  binder.Sync();
  EXPECT_EQ(spin->value(), 255);
  EXPECT_EQ(changes, 0);

  spin->setValue(17);  // as the operator's typing or stepping does
  EXPECT_EQ(control.value, 17);
  EXPECT_EQ(changes, 1);
}

TEST_F(Bound, EditTakesTypedTextWithinItsLimitsAndUpperCase) {
  Edit control;
  control.maxLength = 2;
  control.upperCase = true;
  control.text = "FF";
  auto* edit = Make<QLineEdit>(control, "EditKey1");
  binder.Sync();
  window.show();
  edit->setFocus();
  edit->selectAll();
  // The first key replaces the selected FF. The a becomes A, the 1 fills the second place, and the
  // b is refused by the maximum length of 2.
  QTest::keyClicks(edit, "a1b");
  EXPECT_EQ(control.text, "A1");
  EXPECT_EQ(edit->text(), "A1");
}

TEST_F(Bound, TabsAreShownHiddenAndSwitchedThroughTheModel) {
  auto* pages = new QTabWidget(&window);
  for (int i = 0; i < 3; ++i) pages->addTab(new QWidget, QString());
  TabSheet a, b, c;
  a.caption = "芯片设置";
  b.caption = "Data Flash";
  b.visible = false;
  c.caption = "E2 Data";
  PageControl control;
  binder.BindTab(pages, 0, a, "TabSheetChipSet");
  binder.BindTab(pages, 1, b, "TabSheetEep");
  binder.BindTab(pages, 2, c, "TabSheetE2");
  // BindTab covers a single page's caption, name and visibility; this binding covers which page is
  // current.
  binder.Bind(pages, control, "ViewPage");
  binder.Sync();
  EXPECT_EQ(pages->widget(1)->objectName(), "TabSheetEep");
  EXPECT_FALSE(pages->isTabVisible(1));
  EXPECT_EQ(pages->tabText(2), "E2 Data");

  pages->setCurrentIndex(2);  // the operator picks a tab
  // Page numbers count hidden tabs too: the third tab is 2 although tab 1 is not shown.
  EXPECT_EQ(control.activePage, 2);
  control.activePage = 0;  // the workbench shows the settings page
  binder.Sync();
  EXPECT_EQ(pages->currentIndex(), 0);
}

TEST_F(Bound, ProgressBarShowsPositionAndColour) {
  ProgressBar control;
  control.maxValue = 1000;
  control.progress = 2;
  auto* bar = Make<QProgressBar>(control, "ProgBarX");
  binder.Sync();
  EXPECT_EQ(bar->maximum(), 1000);
  EXPECT_EQ(bar->value(), 2);
  // The colour is handed over as a dynamic property holding its name in lower case; blue is the
  // default, as the test has not set foreColor yet.
  EXPECT_EQ(bar->property("barColor").toString(), "blue");
  control.progress = 1000;
  control.foreColor = BarColor::Red;
  binder.Sync();
  EXPECT_EQ(bar->value(), 1000);
  EXPECT_EQ(bar->property("barColor").toString(), "red");
}

}  // namespace
}  // namespace korvex::gui
