/*
 * Walks the widget tree below a root and describes each layout fault as a line of text: a widget
 * that leaves its parent, is too small for its caption, or overlaps a sibling. An empty list means
 * none was found. The root must be on screen, because hidden widgets are passed over.
 */
#include "layout_check.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace korvex::gui::testing {

namespace {

// Widgets without an object name are not judged, and neither are child windows, which are not laid
// out inside their parent.
bool Checked(const QWidget* w) { return w->isVisible() && !w->objectName().isEmpty() && !w->isWindow(); }

// The room a caption needs: its text in the widget's font, and for check boxes, radio
// buttons and tool buttons the indicator or icon the style puts beside it.
QSize Needed(const QWidget* w) {
  const int textHeight = w->fontMetrics().height();
  if (auto* label = qobject_cast<const QLabel*>(w);
      label && label->pixmap().isNull() && !label->text().isEmpty())
    return {label->sizeHint().width(), textHeight};
  if (auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty()) {
    // The & that marks a shortcut key is not drawn, so it is left out of the width; 8 pixels are
    // added as a margin.
    if (qobject_cast<const QPushButton*>(w))
      return {w->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) + 8,
              textHeight};
    if (qobject_cast<const QToolButton*>(w)) return w->sizeHint();
    return {w->sizeHint().width(), textHeight};
  }
  if (auto* group = qobject_cast<const QGroupBox*>(w); group && !group->title().isEmpty())
    return {group->minimumSizeHint().width(), 0};
  // A zero size can never count as clipped, so widgets without a caption pass that check.
  return {0, 0};
}

void Check(const QWidget* parent, QStringList& problems) {
  std::vector<const QWidget*> children;
  for (const QObject* child : parent->children())
    if (child->isWidgetType() && Checked(static_cast<const QWidget*>(child)))
      children.push_back(static_cast<const QWidget*>(child));
  for (size_t i = 0; i < children.size(); ++i) {
    const QWidget* w = children[i];
    const QString name = w->objectName();
    // Both rectangles are in the parent's coordinates, so they compare directly.
    if (!parent->rect().contains(w->geometry()))
      problems << QStringLiteral("%1 sticks out of %2").arg(name, parent->objectName());
    const QSize needed = Needed(w);
    if (needed.width() > w->width() || needed.height() > w->height())
      problems << QStringLiteral("%1 is clipped: needs %2x%3, has %4x%5")
                      .arg(name)
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(w->width())
                      .arg(w->height());
    // Starting at i + 1 reports each overlapping pair once.
    for (size_t j = i + 1; j < children.size(); ++j)
      if (w->geometry().intersects(children[j]->geometry()))
        problems << QStringLiteral("%1 overlaps %2").arg(name, children[j]->objectName());
  }
  // Descends into unnamed children as well, so named widgets inside a plain container are still
  // checked.
  for (const QObject* child : parent->children())
    if (child->isWidgetType() && static_cast<const QWidget*>(child)->isVisible())
      Check(static_cast<const QWidget*>(child), problems);
}

}  // namespace

QStringList LayoutProblems(const QWidget* root) {
  QStringList problems;
  Check(root, problems);
  return problems;
}

}  // namespace korvex::gui::testing
