#include "modal.h"

#include <QApplication>
#include <QTimer>

namespace korvex::gui::testing {

void OnNextModal(std::function<void(QWidget* dialog)> action) {
  QTimer::singleShot(0, [action = std::move(action)]() mutable {
    if (QWidget* dialog = QApplication::activeModalWidget())
      action(dialog);
    else
      OnNextModal(std::move(action));  // not up yet: look again on the next turn of the loop
  });
}

}  // namespace korvex::gui::testing
