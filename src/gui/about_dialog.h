#pragma once
// The about box: product label, version, our branding, a picture and an OK button.
#include <QDialog>

namespace korvex::gui {

class AboutDialog : public QDialog {
 public:
  explicit AboutDialog(QWidget* parent);
};

}  // namespace korvex::gui
