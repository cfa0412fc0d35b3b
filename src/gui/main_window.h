#pragma once
// The main window "Korvex715Car Programmer Wizard": tool bar, main menu, the object-file line,
// the view pages (settings and the three hex grids), the status bar and the 10 ms timer, all
// drawn from the workbench's control model. Operator input goes to the workbench's handlers;
// after every event, tick and received chunk the window re-reads the model.
#include <QMainWindow>
#include <QTimer>

#include "common/interfaces.h"
#include "gui/control_binding.h"

class QLabel;

namespace korvex {
class Workbench;
}

namespace korvex::gui {

class HexGrid;
class InfoMemo;

// Hands the line's events to the workbench's device link, then lets the window re-read.
class RefreshingSerialEvents : public SerialEvents {
 public:
  RefreshingSerialEvents(SerialEvents& link, std::function<void()> refresh)
      : link_(link), refresh_(std::move(refresh)) {}
  void Comm1ReceiveData(const uint8_t* data, size_t length) override;
  void Comm1RequestHangup() override;
  void Comm1ReceiveError() override;

 private:
  SerialEvents& link_;
  std::function<void()> refresh_;
};

class MainWindow : public QMainWindow {
 public:
  // Takes the line's events for as long as it lives.
  MainWindow(Workbench& workbench, SerialLine& line);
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
  SerialLine& line_;
  RefreshingSerialEvents serialEvents_;
  ControlBinder binder_;
  QTimer* timer1_;  // "Timer1"
  InfoMemo* infoMemo_ = nullptr;
  std::vector<QLabel*> statusPanels_;
  std::vector<HexGrid*> grids_;
  bool shown_ = false;
  bool closed_ = false;
};

}  // namespace korvex::gui
