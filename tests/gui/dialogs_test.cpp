/*
 * Drives the option and about dialogs as an operator would, with simulated keys and clicks.
 * Running a dialog blocks until it closes, so each test first queues its steps with OnNextModal
 * and checks the stored parameters after the dialog returns. The steps must therefore end by
 * closing the dialog.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "fakes/fakes.h"
#include "gui/about_dialog.h"
#include "gui/option_dialog.h"
#include "layout_check.h"
#include "modal.h"
#include "workbench/option_ocdid_model.h"

namespace korvex::gui {
namespace {

using testing::Child;
using testing::OnNextModal;

// Types the text key by key instead of calling setText, so the field's own input rules apply; with
// everything selected, the first key replaces the old contents.
void Retype(QWidget* dialog, const char* name, const QString& text) {
  auto* edit = Child<QLineEdit>(dialog, name);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// The order of the members matters: the model refers to the parameters and messages, and the
// dialog to the model and its parent window, so each is built after what it uses.
struct OptionDialogTest : ::testing::Test {
  TargetParams params;
  fakes::FakeDialogs messages;
  OptionOcdIdModel model{params, messages};
  QWidget mainWindow;
  OptionDialog dialog{model, &mainWindow};
};

TEST_F(OptionDialogTest, OpensOnTheTargetParametersAndOkStoresTheTypedValues) {
  params.blockCount = 256;
  params.flashShieldEndBlock = 100;
  // Shows that the queued steps really ran; otherwise the checks inside them could be skipped
  // unnoticed.
  bool sawDialog = false;
  OnNextModal([&](QWidget* d) {
    sawDialog = true;
    EXPECT_EQ(d->windowTitle(), "Option and OCDID Setup");
    EXPECT_EQ(Child<QLineEdit>(d, "EditOID")->text(), "FF FF FF FF FF FF FF FF FF FF FF FF");
    EXPECT_EQ(d->focusWidget(), Child<QLineEdit>(d, "EditOID"));
    auto* end = Child<QSpinBox>(d, "SpinEditFSWE");
    EXPECT_EQ(end->value(), 100);
    end->setFocus();
    end->selectAll();
    QTest::keyClicks(end, "255");  // beyond the designed 127: the chip's last block
    EXPECT_TRUE(Child<QPushButton>(d, "BitBtn1")->isDefault());
    EXPECT_EQ(testing::LayoutProblems(d), QStringList());
    Retype(d, "EditOID", "12 34 56 78 9A BC DE F0 11 22 33 44");
    Retype(d, "EditOption", "01020304");
    Child<QSpinBox>(d, "SpinEditFSWS")->setValue(4);
    QTest::mouseClick(Child<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
  });
  dialog.Run();
  EXPECT_TRUE(sawDialog);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(params.ocdId[0], 0x12);
  EXPECT_EQ(params.ocdId[11], 0x44);
  // Each option word takes its low byte first: 01 02 03 04 is stored as 0x0201 and 0x0403.
  EXPECT_EQ(params.optionWord1, 0x0201);
  EXPECT_EQ(params.optionWord2, 0x0403);
  EXPECT_EQ(params.flashShieldStartBlock, 4);
  EXPECT_EQ(params.flashShieldEndBlock, 255);
}

TEST_F(OptionDialogTest, ShortOptionTextKeepsItOpenWithTheFocusOnTheOptionField) {
  OnNextModal([&](QWidget* d) {
    Retype(d, "EditOID", "AA BB CC DD EE FF 00 11 22 33 44 55");
    Retype(d, "EditOption", "0102");
    // Moves the focus away from the option field, so the check after the click proves that the
    // refusal brought it back.
    Child<QLineEdit>(d, "EditOID")->setFocus();
    QTest::mouseClick(Child<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->focusWidget(), Child<QLineEdit>(d, "EditOption"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kBadOptionText});
    EXPECT_EQ(params.ocdId[0], 0xFF) << "nothing is stored from a refused text";
    // A complete text of four bytes lets the second click close the dialog, without which Run
    // would not return.
    Retype(d, "EditOption", "01020304");
    QTest::mouseClick(Child<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
  });
  dialog.Run();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(params.ocdId[0], 0xAA);
  EXPECT_EQ(params.optionWord1, 0x0201);
}

TEST_F(OptionDialogTest, ClosingWithoutOkChangesNothingAndHasNoCancelButton) {
  OnNextModal([&](QWidget* d) {
    // The only push button is OK, so closing the window is the way to cancel.
    EXPECT_EQ(d->findChildren<QPushButton*>().size(), 1);
    Retype(d, "EditOID", "00 00");
    Retype(d, "EditOption", "00000000");
    d->close();
  });
  dialog.Run();
  // These are still the default values, all bits set, and not the zeros typed above.
  EXPECT_EQ(params.ocdId[0], 0xFF);
  EXPECT_EQ(params.optionWord1, 0xFFFF);
}

TEST(AboutDialogTest, ShowsTheProductAndVersion) {
  AboutDialog about(nullptr);
  EXPECT_EQ(about.windowTitle(), "About");
  QStringList texts;
  for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("Korvex715Car 编程器")));
  EXPECT_TRUE(texts.contains("Version V3.5"));
  OnNextModal([](QWidget* d) {
    EXPECT_EQ(testing::LayoutProblems(d), QStringList());
    QTest::mouseClick(Child<QPushButton>(d, "OKButton"), Qt::LeftButton);
  });
  EXPECT_EQ(about.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace korvex::gui
