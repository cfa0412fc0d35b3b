// One suite for every Files: the fake the core's tests use and the machine's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fakes/fakes.h"
#include "platform/gbk_text.h"
#include "platform/system_files.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test; the fake only needs the names.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/korvex-files-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

template <class F>
class FilesContract : public ::testing::Test {
 protected:
  TempDir dir;
  F files;
};

using Implementations = ::testing::Types<fakes::FakeFiles, SystemFiles>;
TYPED_TEST_SUITE(FilesContract, Implementations);

TYPED_TEST(FilesContract, WrittenLinesReadBackAsTheyWere) {
  const std::string path = this->dir / "CAR_2019_10_12_14_03_22.log";
  EXPECT_FALSE(this->files.Exists(path));
  EXPECT_EQ(this->files.ReadTextLines(path), std::nullopt);
  const std::vector<std::string> lines = {"> 芯片 \"uPD70F3746x\" 已选择！ 2019-10-12,14:03:22",
                                          std::string(49, '-'), "", "Main Flash编程操作成功！"};
  ASSERT_TRUE(this->files.WriteTextLines(path, lines));
  EXPECT_TRUE(this->files.Exists(path));
  EXPECT_EQ(this->files.ReadTextLines(path), lines);

  ASSERT_TRUE(this->files.WriteTextLines(path, {"short"}));  // replaces, not appends
  EXPECT_EQ(this->files.ReadTextLines(path), (std::vector<std::string>{"short"}));
  ASSERT_TRUE(this->files.WriteTextLines(path, {}));
  EXPECT_EQ(this->files.ReadTextLines(path), (std::vector<std::string>{}));
}

TEST(SystemFiles, WritesGbkWithCrLfAndReadsAnyLineEnd) {
  TempDir dir;
  SystemFiles files;
  const std::string path = dir / "info.Txt";
  ASSERT_TRUE(files.WriteTextLines(path, {"查空", "ok"}));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "\xB2\xE9\xBF\xD5\r\nok\r\n");

  std::ofstream(dir / "mixed.prj", std::ios::binary) << "a\r\nb\nc";
  EXPECT_EQ(files.ReadTextLines(dir / "mixed.prj"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(files.LastModified(path).has_value());
  EXPECT_EQ(files.LastModified(dir / "missing"), std::nullopt);
}

TEST(SystemFiles, AFileThatCannotBeWrittenIsReported) {
  TempDir dir;
  SystemFiles files;
  EXPECT_FALSE(files.WriteTextLines(dir / "no/such/dir/CAR_x.log", {"a"}));
  EXPECT_FALSE(files.WriteTextLines(dir.Path(), {"a"}));  // a directory
  if (fs::exists("/dev/full")) EXPECT_FALSE(files.WriteTextLines("/dev/full", {"a"}));
}

TEST(GbkText, ConvertsBothWaysAndReplacesWhatDoesNotFit) {
  struct Case {
    const char* utf8;
    const char* gbk;
  };
  const Case exact[] = {
      {"", ""},
      {"Write Log File error!", "Write Log File error!"},
      {"序列号或地址数据含非法字符！", "\xD0\xF2\xC1\xD0\xBA\xC5\xBB\xF2\xB5\xD8\xD6\xB7\xCA\xFD\xBE\xDD\xBA\xAC"
                                     "\xB7\xC7\xB7\xA8\xD7\xD6\xB7\xFB\xA3\xA1"},
      {"＝", "\xA3\xBD"},
  };
  for (const Case& k : exact) {
    EXPECT_EQ(Utf8ToGbk(k.utf8), k.gbk) << k.utf8;
    EXPECT_EQ(GbkToUtf8(k.gbk), k.utf8) << k.utf8;
  }
  EXPECT_EQ(Utf8ToGbk("a😀b"), "a?b");        // no GBK code
  EXPECT_EQ(Utf8ToGbk("a\xFF" "b"), "a?b");   // not UTF-8
  EXPECT_EQ(Utf8ToGbk("a\xE6\x9F"), "a?");    // cut off
  EXPECT_EQ(GbkToUtf8("a\xB2"), "a\xEF\xBF\xBD");
  EXPECT_EQ(GbkToUtf8("\xFF" "z"), "\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace korvex
