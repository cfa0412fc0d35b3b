#include "gui/info_memo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "common/info_log.h"
#include "gui/qt_text.h"

namespace korvex::gui {

QFont CjkFont(int pointSize) {
  QFont font;
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Droid Sans Fallback")});
  font.setPointSize(pointSize);
  return font;
}

InfoMemo::InfoMemo(const InfoLog& log, QWidget* parent) : QPlainTextEdit(parent), log_(log) {
  setObjectName("InfoMemo");
  setReadOnly(true);
  setFont(CjkFont(12));
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette colours = palette();
  colours.setColor(QPalette::Text, Qt::blue);
  setPalette(colours);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

QColor SeverityColour(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Failure:
      return Qt::red;
    case LogSeverity::Warning:
      return kWarningColour;
    case LogSeverity::Plain:
      break;
  }
  return {};
}

void InfoMemo::AppendLine(const std::string& line, LogSeverity severity) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  if (!document()->isEmpty()) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  // A plain line takes the memo's blue; only warnings and failures carry a colour of their own.
  QTextCharFormat format;
  if (const QColor colour = SeverityColour(severity); colour.isValid()) format.setForeground(colour);
  cursor.insertText(Q(line), format);
}

void InfoMemo::Sync() {
  const auto& lines = log_.Lines();
  if (log_.ClearCount() != shownClears_ || lines.size() < shownLines_) {
    clear();
    shownLines_ = 0;
    shownClears_ = log_.ClearCount();
  }
  if (lines.size() == shownLines_) return;
  const auto& severities = log_.Severities();
  for (; shownLines_ < lines.size(); ++shownLines_) AppendLine(lines[shownLines_], severities[shownLines_]);
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace korvex::gui
