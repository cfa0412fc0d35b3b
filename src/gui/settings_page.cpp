#include "gui/settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "common/controls.h"
#include "gui/control_binding.h"
#include "gui/info_memo.h"

namespace korvex::gui {

namespace {

// Places widgets at fixed positions, as the window is designed at 760 x 579.
struct Builder {
  Controls& c;
  ControlBinder& binder;

  template <class W, class C>
  W* Add(QWidget* parent, C& control, const char* name, int x, int y, int w, int h) {
    return AddBound<W>(binder, parent, control, name, {x, y, w, h});
  }

  QRadioButton* Radio(QWidget* parent, RadioButton& control, const char* name, int x, int y, int w) {
    auto* widget = new QRadioButton(parent);
    widget->setGeometry(x, y, w, 20);
    std::vector<RadioButton*> group;
    for (RadioButton* other : c.RadioButtons())
      if (other->group == control.group) group.push_back(other);
    binder.Bind(widget, control, std::move(group), name);
    return widget;
  }

  QLabel* Caption(QWidget* parent, Label& control, const char* name, int x, int y, int w) {
    return Add<QLabel>(parent, control, name, x, y, w, 22);
  }

  QSpinBox* Spin(QWidget* parent, SpinEdit& control, const char* name, int x, int y, int w) {
    return Add<QSpinBox>(parent, control, name, x, y, w, 22);
  }

  QCheckBox* Check(QWidget* parent, CheckBox& control, const char* name, int x, int y, int w) {
    return Add<QCheckBox>(parent, control, name, x, y, w, 20);
  }

  QLineEdit* LineEdit(QWidget* parent, Edit& control, const char* name, int x, int y, int w) {
    return Add<QLineEdit>(parent, control, name, x, y, w, 22);
  }
};

void BuildChipGroup(Builder& b, QWidget* page) {
  Controls& c = b.c;
  auto* group = b.Add<QGroupBox>(page, c.GroupBoxChip, "GroupBoxChip", 4, 2, 400, 240);
  b.LineEdit(group, c.MCUNameEdit, "MCUNameEdit", 8, 20, 226);
  auto* dev = b.Add<QPushButton>(group, c.DevButton, "DevButton", 238, 19, 30, 24);
  dev->setFocusPolicy(Qt::TabFocus);
  b.Caption(group, c.LabelChipInfo, "LabelChipInfo", 8, 44, 384);

  auto* iface = b.Add<QGroupBox>(group, c.GroupBoxIFNEC, "GroupBoxIFNEC", 8, 66, 120, 80);
  b.Radio(iface, c.RadioBtnUART, "RadioBtnUART", 8, 18, 108);
  b.Radio(iface, c.RadioBtnCSI, "RadioBtnCSI", 8, 38, 108);
  b.Radio(iface, c.RadioBtnCSIHS, "RadioBtnCSIHS", 8, 58, 108);
  auto* volt = b.Add<QGroupBox>(group, c.GroupBoxVolt, "GroupBoxVolt", 132, 66, 80, 80);
  b.Radio(volt, c.RadioButtonV3, "RadioButtonV3", 8, 24, 58);
  b.Radio(volt, c.RadioButtonV5, "RadioButtonV5", 8, 48, 58);
  b.Add<QGroupBox>(group, c.RadGropClk, "RadGropClk", 216, 66, 176, 62);
  b.Caption(group, c.LabelOsc, "LabelOsc", 216, 130, 68);
  b.Add<QComboBox>(group, c.ComboBoxOsc, "ComboBoxOsc", 284, 130, 108, 22);

  // The NEC protection options and, in the same place, the Renesas ID code.
  auto* nec = b.Add<QWidget>(group, c.PanelNEC, "PanelNEC", 8, 154, 384, 58);
  b.Check(nec, c.CheckBoxRD, "CheckBoxRD", 4, 4, 76);
  b.Check(nec, c.CheckBoxBlock, "CheckBoxBlock", 84, 4, 104);
  b.Check(nec, c.CheckBoxProg, "CheckBoxProg", 192, 4, 112);
  b.Check(nec, c.CheckBoxBoot, "CheckBoxBoot", 84, 4, 130);
  b.Check(nec, c.CheckBoxChip, "CheckBoxChip", 192, 4, 112);
  b.Caption(nec, c.LabelBB, "LabelBB", 4, 32, 104);
  b.Spin(nec, c.SpinEditBB, "SpinEditBB", 108, 32, 60);
  b.Add<QPushButton>(nec, c.BitBtnCfg, "BitBtnCfg", 212, 30, 168, 26);

  auto* renesas = b.Add<QWidget>(group, c.PanelRensas, "PanelRensas", 8, 154, 384, 58);
  b.Caption(renesas, c.LabelKey, "LabelKey", 4, 4, 76);
  const std::array<Edit*, 7> keys = c.EditKeys();
  static constexpr const char* kKeyNames[] = {"EditKey1", "EditKey2", "EditKey3", "EditKey4",
                                              "EditKey5", "EditKey6", "EditKey7"};
  for (size_t i = 0; i < keys.size(); ++i)
    b.LineEdit(renesas, *keys[i], kKeyNames[i], 80 + 36 * static_cast<int>(i), 4, 32);
  b.Caption(renesas, c.LabelOFS, "LabelOFS", 4, 32, 76);
  b.LineEdit(renesas, c.EditOFS, "EditOFS", 80, 32, 32);

  b.Check(group, c.ChkBoxSecu, "ChkBoxSecu", 12, 214, 300);
}

void BuildBurnGroup(Builder& b, QWidget* page) {
  Controls& c = b.c;
  auto* group = b.Add<QGroupBox>(page, c.GroupBoxBurn, "GroupBoxBurn", 4, 244, 400, 146);
  auto* tabs = new QTabWidget(group);
  tabs->setGeometry(6, 18, 388, 124);
  const char* kTabNames[] = {"TabSheetBurn", "TabSheetChip", "TabSheetSN", "TabSheetPgNm", "TabSheetSignal"};
  TabSheet* sheets[] = {&c.TabSheetBurn, &c.TabSheetChip, &c.TabSheetSN, &c.TabSheetPgNm, &c.TabSheetSignal};
  std::vector<QWidget*> pages;
  for (size_t i = 0; i < std::size(sheets); ++i) {
    pages.push_back(new QWidget);
    tabs->addTab(pages.back(), QString());
    b.binder.BindTab(tabs, static_cast<int>(i), *sheets[i], kTabNames[i]);
  }
  b.binder.Bind(tabs, c.PageControlBurn, "PageControlBurn");

  QWidget* burn = pages[kPageBurn];
  b.Radio(burn, c.RadioBtnCP, "RadioBtnCP", 6, 6, 170);
  b.Radio(burn, c.RadioBtnBLK, "RadioBtnBLK", 6, 28, 170);
  b.Check(burn, c.ChkBoxDFErs, "ChkBoxDFErs", 6, 52, 170);
  b.Check(burn, c.ChkBoxDFPrg, "ChkBoxDFPrg", 6, 74, 170);
  auto* blocks = b.Add<QGroupBox>(burn, c.GrpBoxBlk, "GrpBoxBlk", 184, 0, 194, 92);
  b.Caption(blocks, c.LabelBlkSR, "LabelBlkSR", 10, 22, 76);
  b.Spin(blocks, c.SpinEditBlkSR, "SpinEditBlkSR", 90, 22, 90);
  b.Caption(blocks, c.LabelBlkED, "LabelBlkED", 10, 54, 76);
  b.Spin(blocks, c.SpinEditBlkED, "SpinEditBlkED", 90, 54, 90);

  QWidget* chip = pages[kPageChip];
  b.Check(chip, c.EnAutoProg, "EnAutoProg", 8, 6, 260);
  b.Caption(chip, c.LabelInTim, "LabelInTim", 8, 34, 176);
  b.Spin(chip, c.SpEditInTim, "SpEditInTim", 188, 34, 90);
  b.Caption(chip, c.LabelOfTim, "LabelOfTim", 8, 64, 176);
  b.Spin(chip, c.SpEditOfTim, "SpEditOfTim", 188, 64, 90);

  QWidget* sn = pages[kPageSN];
  b.Check(sn, c.CheckBoxSN, "CheckBoxSN", 8, 4, 110);
  b.Check(sn, c.CheckBoxSNL, "CheckBoxSNL", 124, 4, 100);
  b.Check(sn, c.OnLineSN_Chk, "OnLineSN_Chk", 234, 4, 140);
  b.Caption(sn, c.LabelSN, "LabelSN", 8, 30, 96);
  b.LineEdit(sn, c.SNEdit, "SNEdit", 106, 30, 160);
  b.Caption(sn, c.LabelGain, "LabelGain", 8, 60, 96);
  b.LineEdit(sn, c.GainEdit, "GainEdit", 106, 60, 60);
  b.Caption(sn, c.LabelAddr, "LabelAddr", 176, 60, 96);
  b.LineEdit(sn, c.AddrEdit, "AddrEdit", 274, 60, 100);

  QWidget* count = pages[kPagePgNm];
  b.Check(count, c.CheckBoxCtrl, "CheckBoxCtrl", 8, 8, 200);
  b.Caption(count, c.LabelNum, "LabelNum", 8, 38, 50);
  b.Spin(count, c.SpinEditNum, "SpinEditNum", 60, 38, 110);

  QWidget* signal = pages[kPageSignal];
  b.Check(signal, c.ChkBoxVDD, "ChkBoxVDD", 8, 2, 220);
  b.Add<QGroupBox>(signal, c.RadioGrpRST, "RadioGrpRST", 8, 24, 150, 72);
  b.Caption(signal, c.LabelVddTim, "LabelVddTim", 166, 32, 136);
  b.Spin(signal, c.SpinEditVddTim, "SpinEditVddTim", 302, 32, 76);
  b.Caption(signal, c.LabelRstTim, "LabelRstTim", 166, 64, 136);
  b.Spin(signal, c.SpinEditRstTim, "SpinEditRstTim", 302, 64, 76);
}

void BuildCommGroup(Builder& b, QWidget* page) {
  Controls& c = b.c;
  auto* group = b.Add<QGroupBox>(page, c.GroupBoxComm, "GroupBoxComm", 4, 392, 400, 58);
  b.Caption(group, c.LabelCOM, "LabelCOM", 8, 24, 70);
  b.Add<QComboBox>(group, c.ComboBoxCOM, "ComboBoxCOM", 78, 24, 150, 24);
  b.Add<QPushButton>(group, c.BtnFresh, "BtnFresh", 234, 22, 76, 28);
  b.Add<QPushButton>(group, c.BitBtnFindDev, "BitBtnFindDev", 316, 22, 76, 28);
}

}  // namespace

InfoMemo* BuildSettingsPage(QWidget* page, Controls& controls, const InfoLog& log, ControlBinder& binder) {
  Builder b{controls, binder};
  BuildChipGroup(b, page);
  BuildBurnGroup(b, page);
  BuildCommGroup(b, page);

  auto* panel = b.Add<QLabel>(page, controls.InfoPanel, "InfoPanel", 410, 6, 338, 34);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setAlignment(Qt::AlignCenter);
  QFont bold = panel->font();
  bold.setBold(true);
  bold.setPointSize(11);
  panel->setFont(bold);
  panel->setStyleSheet(QStringLiteral("color: red;"));

  auto* memo = new InfoMemo(log, page);
  memo->setGeometry(410, 44, 338, 374);

  b.Add<QProgressBar>(page, controls.ProgBarX, "ProgBarX", 410, 424, 338, 22)->setTextVisible(false);
  return memo;
}

}  // namespace korvex::gui
