#include "gui/qt_dialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "chips/chip_select_model.h"
#include "layout_check.h"
#include "modal.h"

namespace korvex::gui {
namespace {

using testing::Child;
using testing::OnNextModal;

struct QtDialogsTest : ::testing::Test {
  QWidget mainWindow;
  QtDialogs dialogs{&mainWindow};
};

TEST_F(QtDialogsTest, MessageBoxesShowTheirKindWithOneOkButton) {
  struct Case {
    MessageKind kind;
    QMessageBox::Icon icon;
    const char* title;
  } cases[] = {
      {MessageKind::Information, QMessageBox::Information, "Information"},
      {MessageKind::Warning, QMessageBox::Warning, "Warning"},
      {MessageKind::Error, QMessageBox::Critical, "Error"},
      {MessageKind::Plain, QMessageBox::NoIcon, "Korvex715Car Programmer"},
  };
  for (const Case& c : cases) {
    OnNextModal([&](QWidget* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      ASSERT_TRUE(box);
      EXPECT_EQ(box->icon(), c.icon);
      EXPECT_TRUE(box->windowTitle().contains(c.title)) << box->windowTitle().toStdString();
      EXPECT_EQ(box->text(), QString::fromUtf8("请刷新并连接设备！"));
      EXPECT_EQ(box->buttons().size(), 1);
      box->button(QMessageBox::Ok)->click();
    });
    dialogs.ShowMessage(c.kind, "请刷新并连接设备！");
  }
}

TEST_F(QtDialogsTest, MessageTextsThatLookLikeMarkupShowAsTheyAre) {
  const std::string text = "Line 3: '<b>12</b><img src=x>' is not a valid integer value";
  const auto shown = [](QWidget* d) {
    auto* label = d->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), "Line 3: '<b>12</b><img src=x>' is not a valid integer value");
  };
  OnNextModal([&](QWidget* d) {
    shown(d);
    qobject_cast<QMessageBox*>(d)->button(QMessageBox::Ok)->click();
  });
  dialogs.ShowMessage(MessageKind::Error, text);
  OnNextModal([&](QWidget* d) {
    shown(d);
    qobject_cast<QMessageBox*>(d)->button(QMessageBox::No)->click();
  });
  dialogs.AskYesNo(text);
}

TEST_F(QtDialogsTest, YesNoQuestionReportsTheAnswer) {
  for (auto [button, answer] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
    OnNextModal([button = button](QWidget* d) { qobject_cast<QMessageBox*>(d)->button(button)->click(); });
    EXPECT_EQ(dialogs.AskYesNo("?"), answer);
  }
}

TEST_F(QtDialogsTest, OpenDialogReportsTheFileAndTheFilterEntryChosen) {
  QTemporaryDir dir;
  const QString path = dir.filePath("firmware.hex");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  FileDialogRequest request;
  request.title = "Open";
  request.filter =
      "All Files (*.*)|*.*|All Hex Files (*.Hex,*.Bin)|*.Hex;*.Bin|All Binary Files (*.Bin)|*.BIN";
  request.defaultExt = "*.BIN";
  OnNextModal([&](QWidget* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Open");
    EXPECT_EQ(dialog->nameFilters().size(), 3);
    EXPECT_EQ(dialog->selectedNameFilter(), "All Files (*.*)");  // entry 1 when asked for none
    dialog->selectNameFilter(dialog->nameFilters()[1]);
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
  });
  const FileDialogResult chosen = dialogs.OpenFile(request);
  EXPECT_TRUE(chosen.accepted);
  EXPECT_EQ(chosen.path, path.toStdString());
  EXPECT_EQ(chosen.filterIndex, 2);

  OnNextModal([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
  EXPECT_FALSE(dialogs.OpenFile(request).accepted);
}

// The names the open dialog lists in `dir` under each of its filter entries.
std::vector<QStringList> ListedUnderEachEntry(QtDialogs& dialogs, const QString& dir,
                                              const std::string& filter) {
  std::vector<QStringList> listed;
  FileDialogRequest request;
  request.filter = filter;
  request.fileName = dir.toStdString() + "/";
  OnNextModal([&](QWidget* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(dialog);
    dialog->setDirectory(dir);
    auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_TRUE(files);
    const QModelIndex root = files->index(dir);
    // The model reads the directory on a thread of its own.
    ASSERT_TRUE(testing::RunUntil([&] { return files->rowCount(root) > 0; }, 5000));
    for (const QString& entry : dialog->nameFilters()) {
      dialog->selectNameFilter(entry);
      QApplication::processEvents();
      QStringList names;
      for (int row = 0; row < files->rowCount(root); ++row) {
        const QModelIndex item = files->index(row, 0, root);
        if (item.flags() & Qt::ItemIsEnabled) names << item.data().toString();
      }
      names.sort();
      listed.push_back(names);
    }
    static_cast<QDialog*>(dialog)->reject();
  });
  dialogs.OpenFile(request);
  return listed;
}

TEST_F(QtDialogsTest, OpenDialogListsWhatEachEntryStandsForWhateverTheCase) {
  QTemporaryDir dir;
  for (const char* name : {"app", "app.hex", "APP.BIN", "notes.txt"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const std::vector<QStringList> listed = ListedUnderEachEntry(
      dialogs, dir.path(), "All Files (*.*)|*.*|All Hex Files (*.Hex,*.Bin)|*.Hex;*.Bin");
  ASSERT_EQ(listed.size(), 2u);
  // As on the system the filters were written for, "*.*" is every file, with a dot or without.
  EXPECT_EQ(listed[0], (QStringList{"APP.BIN", "app", "app.hex", "notes.txt"}));
  EXPECT_EQ(listed[1], (QStringList{"APP.BIN", "app.hex"}));
}

TEST_F(QtDialogsTest, SaveDialogStartsOnTheRequestedEntryAndAddsTheDefaultExtension) {
  QTemporaryDir dir;
  FileDialogRequest request;
  request.filter =
      "All Binary Files(*.BIN)|*.BIN|Intel Hex Files(*.HEX)|*.HEX|Motorola S-record Files(*.mot)|*.S19";
  request.defaultExt = "*.Bin";
  request.filterIndex = 3;
  OnNextModal([&](QWidget* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->selectedNameFilter(), "Motorola S-record Files(*.mot)");
    dialog->selectFile(dir.filePath("image"));
    static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
  });
  const FileDialogResult chosen = dialogs.SaveFile(request);
  EXPECT_TRUE(chosen.accepted);
  EXPECT_EQ(chosen.path, dir.filePath("image.Bin").toStdString());
  EXPECT_EQ(chosen.filterIndex, 3);
}

TEST_F(QtDialogsTest, ClipboardTakesTheText) {
  dialogs.SetClipboard("> 查找设备............");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("> 查找设备............"));
}

struct ChipSelectTest : QtDialogsTest {
  TargetParams params;
  ChipSelectModel model{params, dialogs};

  // Highlights `chip` of series `series` as the operator's clicks do.
  static void Highlight(QWidget* d, int series, const char* chip) {
    Child<QListWidget>(d, "ListBoxSeries")->setCurrentRow(series);
    auto* chips = Child<QListWidget>(d, "ListBoxChips");
    const auto found = chips->findItems(QString::fromUtf8(chip), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    chips->setCurrentItem(found[0]);
  }
};

TEST_F(ChipSelectTest, OpensOnTheFirstSeriesAndOkStoresTheHighlightedChip) {
  OnNextModal([&](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Chip Selection Dialog");
    EXPECT_EQ(Child<QListWidget>(d, "ListBoxSeries")->count(), 22);
    EXPECT_EQ(Child<QLineEdit>(d, "EditSelChip")->text(), "uPD76F0168GC-701");
    EXPECT_FALSE(Child<QRadioButton>(d, "RadioBtnNEC")->isVisible());
    Highlight(d, 5, "uPD70F3746x");
    EXPECT_EQ(Child<QLineEdit>(d, "EditSelChip")->text(), "uPD70F3746x");
    EXPECT_EQ(Child<QLineEdit>(d, "EditFS")->text(), "1024 KB");
    EXPECT_EQ(testing::LayoutProblems(d), QStringList());
    QTest::mouseClick(Child<QPushButton>(d, "BitBtnOK"), Qt::LeftButton);
  });
  EXPECT_TRUE(dialogs.ShowChipSelect(model));
  EXPECT_EQ(model.SelectedChip(), "uPD70F3746x");
  EXPECT_EQ(params.flashSize, 1024);
  EXPECT_EQ(params.blockSize, 4096);
  EXPECT_EQ(params.chipTypeCode, 0x94);
}

TEST_F(ChipSelectTest, CancelAndTheCloseBoxStoreNothing) {
  for (bool closeBox : {false, true}) {
    OnNextModal([&](QWidget* d) {
      Highlight(d, 5, "uPD70F3746x");
      if (closeBox)
        d->close();
      else
        QTest::mouseClick(Child<QPushButton>(d, "BitBtnCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(dialogs.ShowChipSelect(model));
    EXPECT_EQ(params.flashSize, 128);
  }
}

TEST_F(ChipSelectTest, SetupAddressIsTypedIntoTheEnabledField) {
  OnNextModal([&](QWidget* d) {
    Highlight(d, 5, "uPD70F3746x");
    auto* edit = Child<QLineEdit>(d, "EditAddr");
    EXPECT_FALSE(edit->isEnabled());
    QTest::mouseClick(Child<QRadioButton>(d, "RadioBtnSet"), Qt::LeftButton, {}, QPoint(4, 8));
    EXPECT_TRUE(edit->isEnabled());
    edit->selectAll();
    QTest::keyClicks(edit, "0x2000000");
    QTest::mouseClick(Child<QPushButton>(d, "BitBtnOK"), Qt::LeftButton);
  });
  EXPECT_TRUE(dialogs.ShowChipSelect(model));
  EXPECT_EQ(params.dataFlashStartAddress, 0x2000000u);
}

}  // namespace
}  // namespace korvex::gui
