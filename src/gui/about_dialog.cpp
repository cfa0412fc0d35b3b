#include "gui/about_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "common/version.h"

namespace korvex::gui {

namespace {

// A chip on a blue ground, drawn rather than shipped as a file.
QPixmap ChipPicture() {
  QPixmap picture(96, 96);
  picture.fill(QColor(0x1F, 0x4E, 0x9A));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 3));
  for (int i = 0; i < 5; ++i) {
    const int at = 24 + i * 12;
    p.drawLine(at, 12, at, 22);
    p.drawLine(at, 74, at, 84);
    p.drawLine(12, at, 22, at);
    p.drawLine(74, at, 84, at);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x20, 0x20));
  p.drawRoundedRect(20, 20, 56, 56, 4, 4);
  p.setPen(Qt::white);
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold));
  p.drawText(QRect(20, 20, 56, 56), Qt::AlignCenter, QStringLiteral("715"));
  return picture;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutForm");
  setWindowTitle(QStringLiteral("About"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(400, 230);

  auto* picture = new QLabel(this);
  picture->setObjectName("ProgramIcon");
  picture->setPixmap(ChipPicture());
  picture->setGeometry(16, 16, 96, 96);

  struct Line {
    const char* name;
    const char* text;
    int y;
    int pointSize;
    bool bold;
  };
  static constexpr Line kLines[] = {
      {"ProductName", "Korvex715Car 编程器", 14, 14, true},
      {"Version", nullptr, 46, 10, false},  // "Version V" and the program version
      {"DateLine", "Build 2024-06", 68, 9, false},
      {"Maker", "Korvex Production Tools", 96, 9, false},
      {"MakerCn", "科维克斯生产工具", 116, 9, false},
      {"WebSite", "https://korvex.example", 140, 9, false},
      {"SupportSite", "https://support.korvex.example", 160, 9, false},
  };
  for (const Line& line : kLines) {
    const QString text = line.text ? QString::fromUtf8(line.text)
                                   : QStringLiteral("Version V") + QString::fromUtf8(kProgramVersion);
    auto* label = new QLabel(text, this);
    label->setObjectName(line.name);
    QFont font = label->font();
    font.setPointSize(line.pointSize);
    font.setBold(line.bold);
    label->setFont(font);
    label->setGeometry(128, line.y, 260, line.pointSize * 2 + 2);
  }

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  ok->setGeometry(300, 190, 84, 28);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace korvex::gui
