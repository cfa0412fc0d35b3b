#include "workbench/image_controls.h"

#include "common/text_format.h"

namespace korvex {

void ImageControls::SumsChanged(uint16_t fileSum, uint16_t chipSum) {
  StatusBar& bar = controls_.StatusBar1;
  bar.panels.resize(3);
  bar.panels[0] = Format("文件校验和：0x%04X", fileSum);
  bar.panels[1] = Format("芯片校验和：0x%04X", chipSum);
}

void ImageControls::E2Filled() { controls_.E2xViewer.visible = true; }

void ImageControls::ObjectFileNamed(const std::string& path, const std::string& modified,
                                    const std::string& name) {
  SetText(controls_.FileInfoEdit, path);
  SetText(controls_.DateEdit, modified);
  SetText(controls_.ProductEdit, name);
}

}  // namespace korvex
