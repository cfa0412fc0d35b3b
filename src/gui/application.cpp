#include "gui/application.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QStyleFactory>

#include "common/version.h"

namespace korvex::gui {

void SetUpApplication(QApplication& app) {
  // The name, not the display name: Qt would append a display name to every window title.
  QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
  QApplication::setApplicationVersion(QString::fromUtf8(korvex::kProgramVersion));
  // The installed desktop entry and icon: a desktop shell matches the window to them by this.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(korvex::kApplicationId));
  QApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(korvex::kApplicationId)));
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  // The window is laid out for this size; the families cover the Chinese captions.
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback")});
  font.setPointSize(9);
  QApplication::setFont(font);
}

}  // namespace korvex::gui
