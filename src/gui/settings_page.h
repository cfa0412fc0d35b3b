#pragma once
// The settings page "芯片设置" of the view page control: the chip group, the programming
// control tabs and the communication group on the left; the device panel, the information log
// and the progress bar on the right. Layout only: every widget is bound to its control.
class QWidget;

namespace korvex {
struct Controls;
class InfoLog;
}  // namespace korvex

namespace korvex::gui {

class ControlBinder;
class InfoMemo;

// Builds the page's widgets into `page`; returns the information log view placed on it.
InfoMemo* BuildSettingsPage(QWidget* page, Controls& controls, const InfoLog& log, ControlBinder& binder);

}  // namespace korvex::gui
