#pragma once
// What the program sets on the application before it creates the window: the title, the
// style and a font that holds the window's Chinese captions. The GUI tests set the same.
class QApplication;

namespace korvex::gui {

inline constexpr const char* kApplicationTitle = "Korvex715Car Programmer";

void SetUpApplication(QApplication& app);

}  // namespace korvex::gui
