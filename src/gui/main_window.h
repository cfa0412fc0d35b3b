#pragma once
// The main window "Korvex715Car Programmer Wizard": tool bar, main menu, the object-file line,
// the view pages (settings and the three hex grids), the status bar and the 10 ms timer, all
// drawn from the workbench's control model. Operator input goes to the workbench's handlers;
// after every event, tick and received chunk the window re-reads the model.
#include <QMainWindow>
#include <QTimer>

#include "gui/control_binding.h"

class QLabel;

namespace korvex {
class Workbench;
}

namespace korvex::gui {

class HexGrid;
class InfoMemo;

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(Workbench& workbench);
  ~MainWindow() override;

  // Re-reads the control model, the information log and the hex grids.
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar(QWidget* client);
  void BuildViewPages(QWidget* client);
  void BuildStatusBar(QWidget* client);
  void Timer1Timer();

  Workbench& workbench_;
  ControlBinder binder_;
  QTimer timer1_;
  InfoMemo* infoMemo_ = nullptr;
  std::vector<QLabel*> statusPanels_;
  std::vector<HexGrid*> grids_;
  bool shown_ = false;
  bool closed_ = false;
};

}  // namespace korvex::gui
