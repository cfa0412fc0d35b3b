#include "gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/hex_grid.h"
#include "gui/info_memo.h"
#include "gui/qt_text.h"
#include "gui/settings_page.h"
#include "workbench/workbench.h"

namespace korvex::gui {

namespace {

// The client area the window is designed for, below the menu bar.
constexpr int kClientWidth = 760;
constexpr int kClientHeight = 579;
constexpr int kToolBarHeight = 50;
constexpr int kStatusBarHeight = 22;

// The operation timer's period: one tick of the operation watchdog.
constexpr int kTimer1IntervalMs = 10;

struct ToolButton {
  Button Controls::*button;
  const char* name;
  QStyle::StandardPixmap icon;
};

// Left to right, as the tool bar is designed.
constexpr ToolButton kToolButtons[] = {
    {&Controls::SpdBtnExit, "SpdBtnExit", QStyle::SP_DialogCloseButton},
    {&Controls::SpdBtnOpen, "SpdBtnOpen", QStyle::SP_DialogOpenButton},
    {&Controls::SpdBtnRdMain, "SpdBtnRdMain", QStyle::SP_ArrowDown},
    {&Controls::SpdBtnRdData, "SpdBtnRdData", QStyle::SP_ArrowDown},
    {&Controls::SpdBtnRdChipInfo, "SpdBtnRdChipInfo", QStyle::SP_MessageBoxInformation},
    {&Controls::SpdBtnRdE2x, "SpdBtnRdE2x", QStyle::SP_ArrowDown},
    {&Controls::SpdBtnBlankChk, "SpdBtnBlankChk", QStyle::SP_FileDialogContentsView},
    {&Controls::SpdBtnProg, "SpdBtnProg", QStyle::SP_ArrowForward},
    {&Controls::SpdBtnVerify, "SpdBtnVerify", QStyle::SP_DialogApplyButton},
    {&Controls::SpdBtnErase, "SpdBtnErase", QStyle::SP_TrashIcon},
    {&Controls::SpdBtnDownLoad, "SpdBtnDownLoad", QStyle::SP_DriveHDIcon},
    {&Controls::SpdBtnAuto, "SpdBtnAuto", QStyle::SP_MediaPlay},
    {&Controls::SpeedButton1, "SpeedButton1", QStyle::SP_DirOpenIcon},
};

struct MenuEntry {
  MenuItem Controls::*item;  // nullptr: a separator
  const char* name;
};

constexpr MenuEntry kSeparator = {nullptr, nullptr};

struct Menu {
  MenuItem Controls::*title;
  const char* name;
  std::initializer_list<MenuEntry> entries;
};

const Menu kMainMenu[] = {
    {&Controls::File1,
     "File1",
     {{&Controls::Execute1, "Execute1"},
      {&Controls::SaveFile1, "SaveFile1"},
      kSeparator,
      {&Controls::LoadDataFlash, "LoadDataFlash"},
      {&Controls::SaveDataFlash, "SaveDataFlash"},
      {&Controls::LoadE2Data1, "LoadE2Data1"},
      {&Controls::SaveE2Data1, "SaveE2Data1"},
      kSeparator,
      {&Controls::LoadProjectFile1, "LoadProjectFile1"},
      {&Controls::SavetoProject1, "SavetoProject1"},
      kSeparator,
      {&Controls::Exit1, "Exit1"}}},
    {&Controls::Command1,
     "Command1",
     {{&Controls::Download1, "Download1"},
      kSeparator,
      {&Controls::AutoProg1, "AutoProg1"},
      kSeparator,
      {&Controls::BlankCheck1, "BlankCheck1"},
      {&Controls::Erase1, "Erase1"},
      {&Controls::Program1, "Program1"},
      {&Controls::Verify1, "Verify1"},
      kSeparator,
      {&Controls::DataFlashBLC, "DataFlashBLC"},
      {&Controls::DataFlashERS, "DataFlashERS"},
      {&Controls::DataFlashPRG, "DataFlashPRG"},
      {&Controls::DataFlashVFY, "DataFlashVFY"},
      kSeparator,
      {&Controls::ReadMemory1, "ReadMemory1"},
      {&Controls::DataFlashRD1, "DataFlashRD1"},
      {&Controls::CheckSum1, "CheckSum1"},
      kSeparator,
      {&Controls::ReadChipSignature1, "ReadChipSignature1"},
      {&Controls::WriteOption1, "WriteOption1"}}},
    {&Controls::E2Command1,
     "E2Command1",
     {{&Controls::E2Erase1, "E2Erase1"},
      {&Controls::E2Program1, "E2Program1"},
      {&Controls::E2Read1, "E2Read1"}}},
    {&Controls::Help1, "Help1", {{&Controls::About1, "About1"}}},
};

}  // namespace

void RefreshingSerialEvents::Comm1ReceiveData(const uint8_t* data, size_t length) {
  link_.Comm1ReceiveData(data, length);
  refresh_();
}

void RefreshingSerialEvents::Comm1RequestHangup() {
  link_.Comm1RequestHangup();
  refresh_();
}

void RefreshingSerialEvents::Comm1ReceiveError() { link_.Comm1ReceiveError(); }

MainWindow::MainWindow(Workbench& workbench, SerialLine& line)
    : workbench_(workbench),
      line_(line),
      serialEvents_(workbench.link, [this] { Refresh(); }),
      binder_([this] { Refresh(); }),
      timer1_(new QTimer(this)) {
  setObjectName("Korvex715CarFrm");
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Q(workbench.controls.Caption));

  auto* client = new QWidget(this);
  client->setObjectName("ClientArea");
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  BuildMenus();
  BuildToolBar(client);
  auto* fileInfo = new QLineEdit(client);
  fileInfo->setGeometry(2, kToolBarHeight, kClientWidth - 4, 22);
  binder_.Bind(fileInfo, workbench.controls.FileInfoEdit, "FileInfoEdit");
  BuildViewPages(client);
  BuildStatusBar(client);
  // Fixed border: the window is the menu bar over the fixed client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  timer1_->setObjectName("Timer1");
  timer1_->setInterval(kTimer1IntervalMs);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  // Key preview: every character typed in the window reaches the workbench first.
  qApp->installEventFilter(this);
  line_.SetEvents(&serialEvents_);
  // Captions from the start, so that the window has its final size before it is centred.
  Refresh();
}

MainWindow::~MainWindow() {
  line_.SetEvents(&workbench_.link);
  qApp->removeEventFilter(this);
}

void MainWindow::BuildMenus() {
  Controls& c = workbench_.controls;
  for (const Menu& menu : kMainMenu) {
    QMenu* qmenu = menuBar()->addMenu(QString());
    binder_.Bind(qmenu->menuAction(), c.*menu.title, menu.name);
    for (const MenuEntry& entry : menu.entries) {
      if (!entry.item) {
        qmenu->addSeparator();
        continue;
      }
      QAction* action = qmenu->addAction(QString());
      binder_.Bind(action, c.*entry.item, entry.name);
    }
  }
}

void MainWindow::BuildToolBar(QWidget* client) {
  auto* bar = new QFrame(client);
  bar->setObjectName("ToolBar1");
  bar->setGeometry(0, 0, kClientWidth, kToolBarHeight - 2);
  bar->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(1);
  for (const ToolButton& tool : kToolButtons) {
    auto* button = new QToolButton(bar);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(style()->standardIcon(tool.icon));
    button->setIconSize(QSize(18, 18));
    button->setMinimumWidth(56);
    layout->addWidget(button);
    binder_.Bind(button, workbench_.controls.*tool.button, tool.name);
  }
  layout->addStretch();
}

void MainWindow::BuildViewPages(QWidget* client) {
  Controls& c = workbench_.controls;
  auto* pages = new QTabWidget(client);
  const int top = kToolBarHeight + 24;
  pages->setGeometry(2, top, kClientWidth - 4, kClientHeight - top - kStatusBarHeight);
  auto* settings = new QWidget;
  pages->addTab(settings, QString());
  infoMemo_ = BuildSettingsPage(settings, c, workbench_.log, binder_);
  // The log's popup menu.
  for (auto [item, name] :
       {std::pair{&c.ClearInformation1, "ClearInformation1"}, std::pair{&c.Copy1, "Copy1"},
        std::pair{&c.SaveInformationToFile1, "SaveInformationToFile1"}}) {
    auto* action = new QAction(infoMemo_);
    infoMemo_->addAction(action);
    binder_.Bind(action, *item, name);
    if (item == &c.Copy1) connect(action, &QAction::triggered, infoMemo_, &QPlainTextEdit::selectAll);
  }
  // The three hex grids fill their pages and share one popup menu.
  ImageUnit& images = workbench_.images;
  const struct {
    const HexView& view;
    StringGrid& control;
    const char* name;
  } kGrids[] = {{images.HexViewer, c.HexViewer, "HexViewer"},
                {images.EepViewer, c.EepViewer, "EepViewer"},
                {images.E2xViewer, c.E2xViewer, "E2xViewer"}};
  std::vector<QAction*> popup;
  for (auto [item, name] : {std::pair{&c.LoadDataFlashCmd, "LoadDataFlashCmd"}, std::pair{&c.N6, "N6"}}) {
    popup.push_back(new QAction(this));
    binder_.Bind(popup.back(), *item, name);
  }
  for (const auto& grid : kGrids) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new HexGrid(grid.view, page);
    layout->addWidget(view);
    view->addActions(QList<QAction*>(popup.begin(), popup.end()));
    binder_.Bind(view, grid.control, grid.name);
    grids_.push_back(view);
    pages->addTab(page, QString());
  }
  binder_.BindTab(pages, kPageChipSet, c.TabSheetChipSet, "TabSheetChipSet");
  binder_.BindTab(pages, kPageMainFlash, c.MainFlash, "MainFlash");
  binder_.BindTab(pages, kPageDataFlash, c.TabSheetEep, "TabSheetEep");
  binder_.BindTab(pages, kPageE2, c.TabSheetE2, "TabSheetE2");
  binder_.Bind(pages, c.ViewPage, "ViewPage");
}

void MainWindow::BuildStatusBar(QWidget* client) {
  auto* bar = new QStatusBar(client);
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(false);
  bar->setGeometry(0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight);
  const StatusBar& model = workbench_.controls.StatusBar1;
  std::vector<QLabel*> panels;
  for (size_t i = 0; i < model.panels.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (i < model.widths.size()) panel->setFixedWidth(model.widths[i]);
    bar->addWidget(panel);
    panels.push_back(panel);
  }
  auto* running = new QLabel(bar);
  running->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bar->addWidget(running, 1);
  binder_.Bind(running, workbench_.controls.StatusRunning, "StatusRunning");
  binder_.Bind(bar, workbench_.controls.StatusBar1, "StatusBar1");
  statusPanels_ = panels;
}

void MainWindow::Refresh() {
  workbench_.ShowBusyState();
  binder_.Sync();
  const StatusBar& status = workbench_.controls.StatusBar1;
  for (size_t i = 0; i < statusPanels_.size() && i < status.panels.size(); ++i)
    if (statusPanels_[i]->text() != Q(status.panels[i])) statusPanels_[i]->setText(Q(status.panels[i]));
  infoMemo_->Sync();
  for (HexGrid* grid : grids_) grid->Sync();
  if (workbench_.controls.Timer1Enabled != timer1_->isActive()) {
    if (workbench_.controls.Timer1Enabled)
      timer1_->start();
    else
      timer1_->stop();
  }
  if (workbench_.closeRequested && !closed_) close();
}

void MainWindow::Timer1Timer() {
  workbench_.link.Timer1Timer();
  Refresh();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (const QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  workbench_.FormShow();
  Refresh();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    closed_ = true;
    workbench_.FormClose();
  }
  event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || closed_) return false;
  // A key event travels from the focused widget up to its parents: take it at the first.
  auto* widget = qobject_cast<QWidget*>(watched);
  QWidget* focus = QApplication::focusWidget();
  if (!widget || widget->window() != this || widget != (focus ? focus : this)) return false;
  const QString text = static_cast<QKeyEvent*>(event)->text();
  if (text.size() == 1 && text[0].unicode() < 128) {
    workbench_.FormKeyPress(static_cast<char>(text[0].unicode()));
    Refresh();
  }
  return false;  // the character still reaches the focused control
}

}  // namespace korvex::gui
