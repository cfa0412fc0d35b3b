#pragma once
// The information log `InfoMemo`: read-only, blue 12-point text in a CJK font, with its popup
// menu. It shows the workbench's log and follows it line by line as lines are appended;
// failure lines are red and warnings dark orange.
#include <QPlainTextEdit>
#include <string>

#include "common/info_log.h"

namespace korvex::gui {

inline constexpr QColor kWarningColour{0xB3, 0x5C, 0x00};

// The colour a line of this severity is shown in; invalid for a plain line.
QColor SeverityColour(LogSeverity severity);

class InfoMemo : public QPlainTextEdit {
 public:
  InfoMemo(const InfoLog& log, QWidget* parent);
  // Shows the lines appended since the last call, or all lines after a clear.
  void Sync();

 private:
  void AppendLine(const std::string& line, LogSeverity severity);

  const InfoLog& log_;
  size_t shownLines_ = 0;
  size_t shownClears_ = 0;
};

// "宋体" where it is installed, else the first CJK font the machine has.
QFont CjkFont(int pointSize);

}  // namespace korvex::gui
