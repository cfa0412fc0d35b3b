#pragma once
// The file dialogs' filters come as "Description|*.a;*.b|Description|*.c": pairs of a text
// the operator reads and the patterns it stands for. Qt wants "Description (*.a *.b)".
#include <QString>
#include <QStringList>
#include <string>

namespace korvex::gui {

// One Qt name filter per entry, in order; the description is kept as it is written, and the
// dialog hides the pattern part that is appended for matching. "*.*" matches every file.
QStringList QtNameFilters(const std::string& filter);

// The 1-based entry of `filters` that the dialog reports as selected, with or without its
// hidden pattern part; 1 when it is none of them.
int FilterEntry(const QStringList& filters, const QString& selected);

// "*.BIN", ".BIN" or "BIN" as the suffix Qt appends to a name typed without one.
QString DefaultSuffix(const std::string& defaultExt);

}  // namespace korvex::gui
