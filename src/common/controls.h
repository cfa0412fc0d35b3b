#pragma once
// The control model: one member per control of the main window, named as the window names it,
// holding the state the window is designed with (captions, items, ranges, defaults, start
// visibility). The Qt window builds one widget per member with the same object name and
// re-reads the model after every event; every rule lives in the workbench handlers, none in
// the window. Handlers are wired by the workbench.
#include <array>
#include <string>
#include <vector>

#include "control_types.h"
#include "view_pages.h"

namespace korvex {

// Pages of the programming-control page control.
enum BurnPageIndex { kPageBurn = 0, kPageChip = 1, kPageSN = 2, kPagePgNm = 3, kPageSignal = 4 };

// Radio button groups: buttons of one group exclude each other.
inline constexpr const char* kGroupInterface = "interface";
inline constexpr const char* kGroupVoltage = "voltage";
inline constexpr const char* kGroupMode = "mode";

struct Controls {
  std::string Caption = "Korvex715Car Programmer Wizard";

  // --- Tool bar ---
  Button SpdBtnExit = MakeButton("退出", "Exit Application");
  Button SpdBtnOpen = MakeButton("&加载", "Load Object File");
  Button SpdBtnRdMain = MakeButton("读Main Flash", "读取芯片数据到电脑缓冲");
  Button SpdBtnRdData = Disabled(MakeButton("读Data Flash", "读取芯片数据到电脑缓冲"));
  Button SpdBtnRdChipInfo = MakeButton("读芯片信息", "读取芯片数据到电脑缓冲");
  Button SpdBtnRdE2x = Hidden(MakeButton("读E2 Data", "读取芯片E2数据到电脑缓冲"));
  Button SpdBtnBlankChk = MakeButton("查空", "目标MCU Flash查空");
  Button SpdBtnProg = MakeButton("编程", "对目标MCU进行代码的烧写");
  Button SpdBtnVerify = MakeButton("校验", "目标MCU编程结果校验");
  Button SpdBtnErase = Hidden(MakeButton("擦除", "在线擦除目标MCU Flash"));
  Button SpdBtnDownLoad = Hidden(MakeButton("下载", "下载目标程序到编程器的FLASH中"));
  Button SpdBtnAuto = Hidden(MakeButton("自动", "自动完成擦除等一系列操作"));
  Button SpeedButton1 = Hidden(MakeButton("打开工程", "Load Object File"));

  // --- Main menu: "文件(&F)" ---
  MenuItem File1 = MakeMenuItem("文件(&F)");
  MenuItem Execute1 = MakeMenuItem("加载Main Flash 数据文件(&L)", "F3");
  MenuItem SaveFile1 = MakeMenuItem("保存Main Flash 数据到文件(&S)", "F2");
  MenuItem LoadDataFlash = Disabled(MakeMenuItem(kLoadDataFlashCaption));
  MenuItem SaveDataFlash = Disabled(MakeMenuItem("保存Data Flash 数据到文件"));
  MenuItem LoadE2Data1 = Hidden(MakeMenuItem(kLoadE2Caption));
  MenuItem SaveE2Data1 = Hidden(MakeMenuItem("保存E2 Data 数据到文件"));
  MenuItem LoadProjectFile1 = Hidden(MakeMenuItem("加载工程文件(&P)"));
  MenuItem SavetoProject1 = Hidden(MakeMenuItem("保存到工程文件(&J)"));
  MenuItem Exit1 = MakeMenuItem("退出系统(&X)");

  // --- Main menu: "命令和执行(&E)" ---
  MenuItem Command1 = MakeMenuItem("命令和执行(&E)");
  MenuItem Download1 = MakeMenuItem("下载到编程器(&D)", "F4");
  MenuItem AutoProg1 = MakeMenuItem("启动自动编程(&A)", "F5");
  MenuItem BlankCheck1 = MakeMenuItem("芯片查空(&B)", "F7");
  MenuItem Erase1 = MakeMenuItem("芯片擦除(&E)", "F8");
  MenuItem Program1 = MakeMenuItem("芯片编程(&P)", "F9");
  MenuItem Verify1 = MakeMenuItem("芯片数据校验(&V)", "F10");
  MenuItem DataFlashBLC = Disabled(MakeMenuItem("Data Flash 数据区查空"));
  MenuItem DataFlashERS = Disabled(MakeMenuItem("Data Flash数据区擦除"));
  MenuItem DataFlashPRG = Disabled(MakeMenuItem("Data Flash数据区编程"));
  MenuItem DataFlashVFY = Disabled(MakeMenuItem("Data Flash数据区校验"));
  MenuItem ReadMemory1 = MakeMenuItem("读取Main Flash数据");
  MenuItem DataFlashRD1 = Disabled(MakeMenuItem("读取Data Flash数据"));
  MenuItem CheckSum1 = MakeMenuItem("读取芯片Check Sum数据");
  MenuItem ReadChipSignature1 = MakeMenuItem("读取芯片信息数据(&I)");
  MenuItem WriteOption1 = Hidden(MakeMenuItem("写配置和Option数据"));

  // --- Main menu: "E2 Command" (hidden) and "帮助(&H)" ---
  MenuItem E2Command1 = Hidden(MakeMenuItem("E2 Command"));
  MenuItem E2Erase1 = MakeMenuItem("E2 Erase");
  MenuItem E2Program1 = MakeMenuItem("E2 Program");
  MenuItem E2Read1 = MakeMenuItem("E2 Read");
  MenuItem Help1 = MakeMenuItem("帮助(&H)");
  MenuItem About1 = MakeMenuItem("关于", "F1");

  // --- Popup menus: the information log's, and the one the three hex grids share ---
  MenuItem ClearInformation1 = MakeMenuItem("Clear Information");
  MenuItem Copy1 = MakeMenuItem("Copy to Clipboard");
  MenuItem SaveInformationToFile1 = MakeMenuItem("Save Information To File");
  MenuItem LoadDataFlashCmd = MakeMenuItem("加载数据到Buffer");
  MenuItem N6 = MakeMenuItem("保存当前Buffer数据");

  // --- Object-file information line and the file fields ---
  Edit FileInfoEdit = ReadOnly(MakeEdit("Please Load the Hex/Bin File.........."));
  Edit ProductEdit;
  Edit DateEdit;
  Edit VerEdit = MakeEdit("A0");  // the version the download gives the programmer

  // --- View page control ---
  PageControl ViewPage;  // activePage: ViewPageIndex
  TabSheet TabSheetChipSet = MakeTab("芯片设置");
  TabSheet MainFlash = MakeTab("芯片主数据");
  TabSheet TabSheetEep = Hidden(MakeTab("Data Flash"));
  TabSheet TabSheetE2 = Hidden(MakeTab("E2 Data"));
  // The hex grids of the three image pages; the E2 grid shows once the E2 data is filled in.
  StringGrid HexViewer;
  StringGrid EepViewer;
  StringGrid E2xViewer = Hidden(StringGrid{});

  // --- Settings page: the group "芯片设置" ---
  GroupBox GroupBoxChip = MakeGroup("芯片设置");
  Edit MCUNameEdit = ReadOnly(MakeEdit("请选择目标MCU的型号...", 16));
  Button DevButton = MakeButton("...", "");
  Label LabelChipInfo;
  GroupBox GroupBoxIFNEC = MakeGroup("接口选择");
  RadioButton RadioBtnUART = MakeRadio("UART 模式", kGroupInterface, true);
  RadioButton RadioBtnCSI = MakeRadio("CSI 模式", kGroupInterface);
  RadioButton RadioBtnCSIHS = MakeRadio("CSI+HS 模式", kGroupInterface);
  GroupBox GroupBoxVolt = MakeGroup("电压选择");
  RadioButton RadioButtonV3 = MakeRadio("3.3V", kGroupVoltage, true);
  RadioButton RadioButtonV5 = MakeRadio("5V", kGroupVoltage);
  RadioGroup RadGropClk = MakeRadioGroup("时钟模式", {"编程器输出时钟", "在板时钟晶振"}, 0);
  Label LabelOsc = MakeLabel("选择时钟：");
  ComboBox ComboBoxOsc = MakeCombo(
      {"  4  MHz", "  8  MHz", "  10 MHz", "  12 MHz", "  16 MHz", "  20 MHz", " 4.19/5MHz", "  6  MHz"}, 1);
  // NEC protection options.
  Panel PanelNEC;
  CheckBox CheckBoxRD = MakeCheckBox("禁止读");
  CheckBox CheckBoxBlock = MakeCheckBox("禁止块擦除");
  CheckBox CheckBoxProg = MakeCheckBox("禁止块再编程");
  CheckBox CheckBoxBoot = Hidden(Disabled(MakeCheckBox("禁止Boot块擦除")));
  CheckBox CheckBoxChip = Hidden(Disabled(MakeCheckBox("禁止芯片擦除")));
  Label LabelBB = MakeLabel("Boot Block End: ");
  SpinEdit SpinEditBB = Disabled(MakeSpin(0, 127, 0));
  Button BitBtnCfg = Hidden(MakeButton("配置芯片OCDID/Option", ""));
  // Renesas ID code and OFS byte, two upper-case hexadecimal digits each: they show what the
  // loaded file holds at the chip's ID code addresses, and nothing reads them back.
  Panel PanelRensas = Hidden(Panel{});
  Label LabelKey = MakeLabel("ID Check: ");
  Edit EditKey1 = ReadOnly(MakeHexByteEdit());
  Edit EditKey2 = ReadOnly(MakeHexByteEdit());
  Edit EditKey3 = ReadOnly(MakeHexByteEdit());
  Edit EditKey4 = ReadOnly(MakeHexByteEdit());
  Edit EditKey5 = ReadOnly(MakeHexByteEdit());
  Edit EditKey6 = ReadOnly(MakeHexByteEdit());
  Edit EditKey7 = ReadOnly(MakeHexByteEdit());
  Label LabelOFS = MakeLabel("OFS Data: ");
  Edit EditOFS = ReadOnly(MakeHexByteEdit());
  CheckBox ChkBoxSecu = MakeCheckBox("检验成功后写入Security Flags数据");

  // --- The group "烧写控制" and its programming-control page control ---
  GroupBox GroupBoxBurn = MakeGroup("烧写控制");
  PageControl PageControlBurn;  // activePage: BurnPageIndex
  TabSheet TabSheetBurn = MakeTab("烧写控制");
  RadioButton RadioBtnCP = MakeRadio("整个芯片擦除、烧写", kGroupMode, true);
  RadioButton RadioBtnBLK = MakeRadio("块擦除、烧写", kGroupMode);
  GroupBox GrpBoxBlk = MakeGroup("主Flash块设置");
  Label LabelBlkSR = Disabled(MakeLabel("开始块：  "));
  SpinEdit SpinEditBlkSR = Disabled(MakeSpin(0, 256, 0));
  Label LabelBlkED = Disabled(MakeLabel("块结束：  "));
  SpinEdit SpinEditBlkED = Disabled(MakeSpin(0, 256, 0));
  CheckBox ChkBoxDFErs = MakeCheckBox("擦除Data Flash区");
  CheckBox ChkBoxDFPrg = Hidden(Disabled(MakeCheckBox("编程Data Flash区")));

  TabSheet TabSheetChip = MakeTab("芯片检测");
  CheckBox EnAutoProg = MakeCheckBox("自动检测芯片并启动编程");
  Label LabelInTim = MakeLabel("芯片放入稳定时间(ms)： ");
  SpinEdit SpEditInTim = Disabled(MakeSpin(300, 1500, 800, 10));
  Label LabelOfTim = MakeLabel("芯片拿开确定时间(ms)：  ");
  SpinEdit SpEditOfTim = Disabled(MakeSpin(300, 2000, 800, 10));

  TabSheet TabSheetSN = Hidden(Disabled(MakeTab("序列号")));
  CheckBox CheckBoxSN = MakeCheckBox("添加序列号");
  Label LabelSN = MakeLabel("起始序列号：");
  Edit SNEdit = Disabled(MakeEdit("0x00000000", 10));
  Label LabelGain = MakeLabel(" 增 量 控 制：");
  Edit GainEdit = Disabled(MakeEdit("0x01", 4));
  Label LabelAddr = MakeLabel(" 起 始 地 址：");
  Edit AddrEdit = Disabled(MakeEdit("0x0003F0", 8));
  CheckBox CheckBoxSNL = Hidden(MakeCheckBox("4字节长度"));
  CheckBox OnLineSN_Chk = Disabled(MakeCheckBox("允许联机序列号"));

  TabSheet TabSheetPgNm = MakeTab("数量控制");
  CheckBox CheckBoxCtrl = MakeCheckBox("限制烧写总数量");
  Label LabelNum = MakeLabel("数量：");
  SpinEdit SpinEditNum = Disabled(MakeSpin(0, 262000, 0, 10, 8));

  TabSheet TabSheetSignal = MakeTab("信号输出控制");
  CheckBox ChkBoxVDD = MakeCheckBox("编程完成后关闭电源输出。", true);
  RadioGroup RadioGrpRST =
      MakeRadioGroup("复位信号（RESET）", {"关闭输出(高阻)", "输出常低电平", "输出复位后关闭"}, 1);
  Label LabelVddTim = MakeLabel("上电稳定时间(ms)：     ");
  SpinEdit SpinEditVddTim = MakeSpin(30, 2000, 100, 10);
  Label LabelRstTim = MakeLabel("复位稳定时间(ms)：     ");
  SpinEdit SpinEditRstTim = MakeSpin(1, 100, 5);

  // --- The group "通讯配置": port list and connection (the device link sets them up) ---
  GroupBox GroupBoxComm = MakeGroup("通讯配置");
  Label LabelCOM = MakeLabel("选择设备：");
  ComboBox ComboBoxCOM;
  Button BtnFresh;
  Button BitBtnFindDev;

  // --- Right column: device panel, progress bar; the operation timer ---
  Panel InfoPanel;
  ProgressBar ProgBarX;
  bool Timer1Enabled = false;

  StatusBar StatusBar1 = MakeStatusBar({"文件校验和：", "芯片校验和：", "联机计数器：0"}, {180, 180, 120});
  // The status bar's last part: the operation that runs, empty when none does.
  Label StatusRunning;

  std::array<Edit*, 7> EditKeys() {
    return {&EditKey1, &EditKey2, &EditKey3, &EditKey4, &EditKey5, &EditKey6, &EditKey7};
  }

  // Every radio button, so that checking one can clear the others of its group.
  std::vector<RadioButton*> RadioButtons() {
    return {&RadioBtnUART,  &RadioBtnCSI, &RadioBtnCSIHS, &RadioButtonV3,
            &RadioButtonV5, &RadioBtnCP,  &RadioBtnBLK};
  }
};

// Checks (or unchecks) a radio button as an operator's click would: checking clears the other
// buttons of its group, and the button's click handling runs when it becomes checked.
inline void SetChecked(Controls& controls, RadioButton& button, bool checked) {
  std::vector<RadioButton*> group;
  for (RadioButton* other : controls.RadioButtons())
    if (other->group == button.group) group.push_back(other);
  SetChecked(button, checked, group);
}

}  // namespace korvex
