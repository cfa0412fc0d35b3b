#include "gui/info_memo.h"

#include <QScrollBar>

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

void InfoMemo::Sync() {
  const auto& lines = log_.Lines();
  if (log_.ClearCount() != shownClears_ || lines.size() < shownLines_) {
    clear();
    shownLines_ = 0;
    shownClears_ = log_.ClearCount();
  }
  if (lines.size() == shownLines_) return;
  for (; shownLines_ < lines.size(); ++shownLines_) appendPlainText(Q(lines[shownLines_]));
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace korvex::gui
