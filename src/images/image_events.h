#pragma once
// What the image unit reports while it loads and sums. The unit owns the facts (the images,
// the sums, the file it loaded); a front end shows them: the workbench writes them into the
// window's controls. Every method has an empty default, so a listener overrides only what it
// shows.
#include <cstdint>
#include <string>

namespace korvex {

class ImageListener {
 public:
  virtual ~ImageListener() = default;
  // The main flash's file and chip additive sums, computed anew.
  virtual void SumsChanged(uint16_t /*fileSum*/, uint16_t /*chipSum*/) {}
  // The E2 grid was filled: it has something to show.
  virtual void E2Filled() {}
  // A main flash file is being loaded: its full path, its last-modified date and time (empty
  // when it has none) and its name without the directory.
  virtual void ObjectFileNamed(const std::string& /*path*/, const std::string& /*modified*/,
                               const std::string& /*name*/) {}
};

}  // namespace korvex
