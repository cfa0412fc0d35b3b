#include "images/file_formats.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(FileFormats, ReaderByExtension) {
  const struct {
    const char* name;
    FileFormat mainFlash, dataFlash;
  } cases[] = {
      {"/d/app.hex", FileFormat::IntelHex, FileFormat::IntelHex},
      {"/d/APP.Hex", FileFormat::IntelHex, FileFormat::IntelHex},
      {"/d/app.bin", FileFormat::Binary, FileFormat::Binary},
      {"/d/app", FileFormat::Binary, FileFormat::Binary},
      {"/d.x/app", FileFormat::Binary, FileFormat::Binary},  // a dot in the directory is no extension
      {"/d/app.s19", FileFormat::SRecord, FileFormat::SRecord},
      {"/d/app.MOT", FileFormat::SRecord, FileFormat::SRecord},
      {"/d/app.S28", FileFormat::Unknown, FileFormat::Unknown},
      {"/d/app.s2", FileFormat::Unknown, FileFormat::Unknown},
      {"/d/app.hexa", FileFormat::Unknown, FileFormat::IntelHex},  // data loads look at 3 letters
      {"/d/app.binary", FileFormat::Unknown, FileFormat::Binary},
      {"/d/app.txt", FileFormat::Unknown, FileFormat::Unknown},
      {"/d/app.tar.hex", FileFormat::IntelHex, FileFormat::IntelHex},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MainFlashFormat(c.name), c.mainFlash) << c.name;
    EXPECT_EQ(DataFlashFormat(c.name), c.dataFlash) << c.name;
  }
}

TEST(FileFormats, BaseNameAndExtension) {
  EXPECT_EQ(BaseName("/home/op/car.hex"), "car.hex");
  EXPECT_EQ(BaseName("car.hex"), "car.hex");
  EXPECT_EQ(UpperExtension("/home/op/car.hex"), ".HEX");
  EXPECT_EQ(UpperExtension("/home/op.d/car"), "");
}

}  // namespace
}  // namespace korvex
