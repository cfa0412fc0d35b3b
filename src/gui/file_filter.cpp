#include "gui/file_filter.h"

#include "gui/qt_text.h"

namespace korvex::gui {

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The filters were written where "*.*" is every file; here it would leave out the names
    // without a dot, which the loaders read as raw binary.
    for (QString& pattern : patterns)
      if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
  }
  return filters;
}

int FilterEntry(const QStringList& filters, const QString& selected) {
  for (qsizetype i = 0; i < filters.size(); ++i) {
    const QString& filter = filters[i];
    if (filter == selected || filter.left(filter.lastIndexOf(QLatin1String(" ("))) == selected)
      return static_cast<int>(i) + 1;
  }
  return 1;
}

QString DefaultSuffix(const std::string& defaultExt) {
  QString suffix = Q(defaultExt);
  while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  return suffix;
}

}  // namespace korvex::gui
