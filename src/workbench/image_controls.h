#pragma once
// The window's side of the image unit: the sums go into the status bar, the loaded file's
// name and date into the file line and the configuration's texts, the E2 grid is shown once
// it is filled.
#include "common/controls.h"
#include "images/image_events.h"

namespace korvex {

class ImageControls : public ImageListener {
 public:
  explicit ImageControls(Controls& controls) : controls_(controls) {}

  void SumsChanged(uint16_t fileSum, uint16_t chipSum) override;
  void E2Filled() override;
  void ObjectFileNamed(const std::string& path, const std::string& modified,
                       const std::string& name) override;

 private:
  Controls& controls_;
};

}  // namespace korvex
