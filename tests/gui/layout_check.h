#pragma once
// Finds what an operator would see as a broken layout: a named widget that sticks out of its
// parent, two visible named siblings that overlap, or a caption wider than its widget.
#include <QStringList>

class QWidget;

namespace korvex::gui::testing {

QStringList LayoutProblems(const QWidget* root);

}  // namespace korvex::gui::testing
