#pragma once
// UTF-8 texts of the core to and from Qt strings.
#include <QString>
#include <string>

namespace korvex::gui {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace korvex::gui
