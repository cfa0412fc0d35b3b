#include "modal.h"

#include <QApplication>
#include <QEventLoop>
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

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  if (done()) return true;
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  look.start(1);
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

}  // namespace korvex::gui::testing
