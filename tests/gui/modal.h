#pragma once
// Plays the operator in front of a modal dialog: the action runs once the next modal dialog
// is up, inside its event loop.
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

#include <ostream>

// Readable test failures for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace korvex::gui::testing {

void OnNextModal(std::function<void(QWidget* dialog)> action);

// Runs the event loop until `done` holds or `timeoutMs` passed; true when it holds. Unlike
// QTest::qWaitFor it does not sleep between looks, so zero-interval timers run at full speed.
bool RunUntil(const std::function<bool()>& done, int timeoutMs);

// The dialog's child named `name`, failing the test when it is missing.
template <class W>
W* Child(QWidget* parent, const char* name) {
  W* child = parent->findChild<W*>(QString::fromLatin1(name));
  if (!child) ADD_FAILURE() << "no child " << name;
  return child;
}

}  // namespace korvex::gui::testing
