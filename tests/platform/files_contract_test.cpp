// One suite for every Files: the fake the core's tests use and the machine's own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
    // mkdtemp writes the unique name over the X's, so the pattern must be a writable array and not
    // a literal.
    char pattern[] = "/tmp/korvex-files-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempDir() {
    // The overload with an error code does not throw for a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Each typed test gets its own directory and a default-constructed F. The base class depends on
// the type parameter, so the test bodies must reach both members through `this->`.
template <class F>
class FilesContract : public ::testing::Test {
 protected:
  TempDir dir;
  F files;
};

using Implementations = ::testing::Types<fakes::FakeFiles, SystemFiles>;
// Runs each TYPED_TEST below once per type in the list; another implementation joins the suite by
// being added there.
TYPED_TEST_SUITE(FilesContract, Implementations);

TYPED_TEST(FilesContract, WrittenLinesReadBackAsTheyWere) {
  const std::string path = this->dir / "CAR_2019_10_12_14_03_22.log";
  EXPECT_FALSE(this->files.Exists(path));
  // A missing file gives nullopt, while a file without lines gives an empty vector, as the end of
  // this test checks. Callers can tell the two apart.
  EXPECT_EQ(this->files.ReadTextLines(path), std::nullopt);
  // Covers what a conversion or line splitter could lose: Chinese text, quotes and an empty line
  // in the middle.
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

TEST(SystemFiles, AFolderTakesAFileOnlyWhenOneCanReallyBeMadeThere) {
  TempDir dir;
  SystemFiles files;
  EXPECT_TRUE(files.CanCreateIn(dir.Path()));
  EXPECT_TRUE(fs::is_empty(dir.Path())) << "the trial leaves nothing behind";
  EXPECT_FALSE(files.CanCreateIn(dir / "missing"));
  // No file can be made in /proc, root included: what a read-only station image gives.
  EXPECT_FALSE(files.CanCreateIn("/proc"));
}

TEST(SystemFiles, WritesGbkWithCrLfAndReadsAnyLineEnd) {
  TempDir dir;
  SystemFiles files;
  const std::string path = dir / "info.Txt";
  ASSERT_TRUE(files.WriteTextLines(path, {"查空", "ok"}));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Two bytes for each Chinese character, and CR LF after the last line as well.
  EXPECT_EQ(bytes, "\xB2\xE9\xBF\xD5\r\nok\r\n");

  std::ofstream(dir / "mixed.prj", std::ios::binary) << "a\r\nb\nc";
  // Both line ends may occur in one file, and the last line counts although nothing ends it.
  EXPECT_EQ(files.ReadTextLines(dir / "mixed.prj"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(files.LastModified(path).has_value());
  EXPECT_EQ(files.LastModified(dir / "missing"), std::nullopt);
}

TEST(SystemFiles, AFileThatCannotBeWrittenIsReported) {
  TempDir dir;
  SystemFiles files;
  EXPECT_FALSE(files.WriteTextLines(dir / "no/such/dir/CAR_x.log", {"a"}));
  EXPECT_FALSE(files.WriteTextLines(dir.Path(), {"a"}));  // a directory
  // Opening /dev/full works but writing to it fails for lack of space, so this reaches a later
  // step than the two cases above. Skipped where the device does not exist.
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(files.WriteTextLines("/dev/full", {"a"}));
  }
}

TEST(SystemFiles, AFailedWriteLeavesThePreviousFileWhole) {
  TempDir dir;
  SystemFiles files;
  const std::string path = dir / "line3.prj";
  ASSERT_TRUE(files.WriteTextLines(path, {"first", "set-up"}));

  // Files may grow to 4 KiB only, as on a disk that is nearly full.
  struct sigaction ignore {
  }, previous{};
  // Growing a file past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error instead, so this must come before the limit is set.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again without privileges.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // 1000 lines of 100 characters and a CR LF make 102000 bytes, far over 4096. The result is kept
  // and checked only after limit and signal are restored, so that nothing gtest writes falls under
  // them.
  const bool written = files.WriteTextLines(path, std::vector<std::string>(1000, std::string(100, 'x'))).ok();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(written);
  EXPECT_EQ(files.ReadTextLines(path), (std::vector<std::string>{"first", "set-up"}));
  // One entry means that no partly written helper file stays beside the project.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator{}), 1);
}

TEST(SystemFiles, AReplacedFileKeepsItsModeAndItsLink) {
  TempDir dir;
  SystemFiles files;
  const std::string path = dir / "app.prj";
  ASSERT_TRUE(files.WriteTextLines(path, {"old"}));
  // Mode 0640 differs from the 0644 a new file commonly gets, so a replacement that did not copy
  // the mode would show.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(path, dir / "line3.prj");

  // Written through the link: renaming a new file onto this path would turn the link into a plain
  // file and leave app.prj with "old".
  ASSERT_TRUE(files.WriteTextLines(dir / "line3.prj", {"new"}));
  EXPECT_TRUE(fs::is_symlink(dir / "line3.prj"));
  EXPECT_EQ(files.ReadTextLines(path), (std::vector<std::string>{"new"}));
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// `write` as a user whom file modes bind: in a child that leaves root, when the tests run as root.
bool AsOrdinaryUser(const std::function<bool()>& write) {
  if (::geteuid() != 0) return write();
  constexpr uid_t kNobody = 65534;
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first, since after setuid the process may no longer change it. The child
    // reports through its exit code: 2 for not leaving root, 1 for written, 0 for refused. _exit
    // keeps it from running the exit handlers it shares with the test program.
    const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    ::_exit(!dropped ? 2 : write() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not leave root";
  // A child that was killed by a signal counts as not written.
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(SystemFiles, FileAndDirectoryModesDecideWhatIsReplaced) {
  using fs::perms;
  const struct {
    const char* name;
    // mkdtemp makes the directory for its owner alone, so both directory modes also let others
    // search it; otherwise the child could not reach the file at all.
    perms file, directory;
    bool written;
  } cases[] = {
      // The owner protected the released set-up; that its directory is open changes nothing.
      {"read-only file", perms::owner_read | perms::group_read | perms::others_read, perms::all, false},
      // No new file can be made beside it, but the file itself may be written.
      {"closed directory", perms::all,
       perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    const std::string path = dir / "line3.prj";
    // The file must be made before the modes are set, because an ordinary user could not create it
    // in the closed directory.
    ASSERT_TRUE(SystemFiles().WriteTextLines(path, {"released set-up"}));
    fs::permissions(path, k.file);
    fs::permissions(dir.Path(), k.directory);
    EXPECT_EQ(AsOrdinaryUser([&] { return SystemFiles().WriteTextLines(path, {"changed"}).ok(); }),
              k.written);
    // Opened again so that the TempDir destructor can delete the file when the tests do not run as
    // root.
    fs::permissions(dir.Path(), perms::all);
    EXPECT_EQ(SystemFiles().ReadTextLines(path),
              (std::vector<std::string>{k.written ? "changed" : "released set-up"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator{}), 1);
  }
}

TEST(GbkText, ConvertsBothWaysAndReplacesWhatDoesNotFit) {
  struct Case {
    const char* utf8;
    const char* gbk;
  };
  // Pairs that must convert exactly in both directions, the empty text and full-width signs among
  // them.
  const Case exact[] = {
      {"", ""},
      {"Write Log File error!", "Write Log File error!"},
      {"序列号或地址数据含非法字符！",
       "\xD0\xF2\xC1\xD0\xBA\xC5\xBB\xF2\xB5\xD8\xD6\xB7\xCA\xFD\xBE\xDD\xBA\xAC"
       "\xB7\xC7\xB7\xA8\xD7\xD6\xB7\xFB\xA3\xA1"},
      {"＝", "\xA3\xBD"},
  };
  for (const Case& k : exact) {
    EXPECT_EQ(Utf8ToGbk(k.utf8), k.gbk) << k.utf8;
    EXPECT_EQ(GbkToUtf8(k.gbk), k.utf8) << k.utf8;
  }
  EXPECT_EQ(Utf8ToGbk("a😀b"), "a?b");  // no GBK code
  // The literal is split because a hex escape takes as many hex digits as follow, and "\xFFb"
  // would be read as one number.
  EXPECT_EQ(Utf8ToGbk("a\xFF"
                      "b"),
            "a?b");                         // not UTF-8
  // The two bytes left of a three-byte character give one question mark, not one each.
  EXPECT_EQ(Utf8ToGbk("a\xE6\x9F"), "a?");  // cut off
  EXPECT_EQ(GbkToUtf8("a\xB2"), "a\xEF\xBF\xBD");
  EXPECT_EQ(GbkToUtf8("\xFF"
                      "z"),
            "\xEF\xBF\xBDz");
}

// A question mark the path has of its own is no lost character.
TEST(GbkText, FitsOnlyWhatGoesToGbkAndBackUnchanged) {
  const struct {
    const char* utf8;
    bool fits;
  } cases[] = {
      {"/home/line3/app.hex", true}, {"/产线/程序?.hex", true},  {"/home/한국/app.hex", false},
      {"/home/a😀b.hex", false},      {"/home/a\xFF.hex", false},
  };
  // Looking for a question mark in the converted text would wrongly refuse the second path.
  // Comparing the round trip does not: its own mark comes back the same, while 한국 comes back
  // changed.
  for (const auto& k : cases) EXPECT_EQ(FitsGbk(k.utf8), k.fits) << k.utf8;
}

}  // namespace
}  // namespace korvex
