/*
 * Checks that opening a serial line tunes the USB-serial bridge through its sysfs attributes, and
 * that the line carries a note when it could not. A pty plays the port and a temp folder plays
 * sysfs, found through KORVEX_SYSFS_ROOT, which therefore has to be set before the line opens. The
 * parameterized cases vary which attributes can be written; the later tests take the port naming,
 * the attribute reading and writing, and the note's text one by one.
 */
#include "platform/usb_serial_latency.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/qt_serial_line.h"
#include "pty_peer.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

// A sysfs stand-in holding the USB-serial folder of one pty, named as the kernel names it.
class FakeSysfs {
 public:
  explicit FakeSysfs(const std::string& port)
      : root_(fs::temp_directory_path() / ("korvex-sysfs-" + std::to_string(::getpid()))),
        folder_(root_ / "bus/usb-serial/devices" / KernelPortName(port)) {
    fs::create_directories(folder_);
    ::setenv("KORVEX_SYSFS_ROOT", root_.c_str(), 1);
  }
  ~FakeSysfs() {
    ::unsetenv("KORVEX_SYSFS_ROOT");
    fs::remove_all(root_);
  }
  // Gives a path only; whether anything exists there is up to Make, which lets a case leave an
  // attribute out.
  fs::path Attribute(const char* name) const { return folder_ / name; }
  void RemoveFolder() const { fs::remove_all(folder_); }

 private:
  // The constructor derives folder_ from root_, and members are initialized in the order declared
  // here, so root_ must stay first.
  fs::path root_, folder_;
};

enum class Attr { Absent, Writable, Unwritable };

// Absent falls through both conditions and leaves nothing at the path.
void Make(const fs::path& path, Attr kind, const char* content) {
  if (kind == Attr::Writable) std::ofstream(path) << content;
  // A directory in the attribute's place: no user, root included, may write it.
  if (kind == Attr::Unwritable) fs::create_directory(path);
}

struct Case {
  const char* name;
  Attr timer, eventChar;
  // Whether the open should leave a note: true only in the rows where neither attribute can be
  // written, since either one alone is enough for quick replies.
  bool note;
};

// GoogleTest finds this overload by its name and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LowLatencyOnOpen : public ::testing::TestWithParam<Case> {};

TEST_P(LowLatencyOnOpen, SetsWhatItMayAndSaysWhenRepliesWillBeSlower) {
  const Case& c = GetParam();
  QtApp();
  PtyPeer peer;
  ASSERT_TRUE(peer.Ok());
  FakeSysfs sys(peer.SlavePath());
  Make(sys.Attribute("latency_timer"), c.timer, "16\n");
  Make(sys.Attribute("event_char"), c.eventChar, "0\n");

  struct Received : SerialEvents {
    size_t bytes = 0;
    void Comm1ReceiveData(const uint8_t*, size_t length) override { bytes += length; }
    void Comm1RequestHangup() override {}
  } host;
  QtSerialLine line;
  line.SetEvents(&host);
  ASSERT_TRUE(line.Open(peer.SlavePath())) << line.OpenError();
  if (c.timer == Attr::Writable) {
    EXPECT_EQ(ReadAttribute(sys.Attribute("latency_timer")), 1u);
  }
  if (c.eventChar == Attr::Writable) {
    EXPECT_EQ(ReadAttribute(sys.Attribute("event_char")), 0x17Fu);
  }
  // An attribute that was absent before the open must still be absent after it; opening may change
  // a value but not create a file.
  EXPECT_EQ(fs::exists(sys.Attribute("latency_timer")), c.timer != Attr::Absent) << "never made";

  const std::string note = line.OpenNote();
  if (c.note) {
    EXPECT_EQ(note.rfind(peer.SlavePath() + ": replies will be slower", 0), 0u) << note;
    // Unknown in both rows with a note: the timer is either absent or a directory, so there is no
    // number to read.
    EXPECT_NE(note.find("latency timer is unknown"), std::string::npos) << note;
    EXPECT_NE(note.find("udev rule 70-korvex715car.rules"), std::string::npos) << note;
  } else {
    EXPECT_EQ(note, "");
  }
  // The line works either way.
  peer.Send({0x7E, 0x01, 0x7F});
  EXPECT_TRUE(PumpUntil([&] { return host.bytes == 3; }));
}

INSTANTIATE_TEST_SUITE_P(Attributes, LowLatencyOnOpen,
                         ::testing::Values(Case{"BothWritable", Attr::Writable, Attr::Writable, false},
                                           Case{"OnlyTheTimer", Attr::Writable, Attr::Unwritable, false},
                                           Case{"OnlyTheEventChar", Attr::Unwritable, Attr::Writable, false},
                                           Case{"NeitherWritable", Attr::Unwritable, Attr::Unwritable, true},
                                           Case{"BothMissing", Attr::Absent, Attr::Absent, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the BothMissing case, where the port's folder exists but is empty and a note follows,
// here the folder itself is gone. That marks the port as no USB-serial one, so the open stays
// silent.
TEST(LowLatencyOnOpen, APortThatIsNoUsbSerialPortIsLeftAsItIs) {
  QtApp();
  PtyPeer peer;
  ASSERT_TRUE(peer.Ok());
  FakeSysfs sys(peer.SlavePath());
  sys.RemoveFolder();
  QtSerialLine line;
  ASSERT_TRUE(line.Open(peer.SlavePath()));
  EXPECT_EQ(line.OpenNote(), "");
  EXPECT_FALSE(fs::exists(sys.Attribute("latency_timer")));
}

TEST(KernelPortName, IsTheLastPartOfTheResolvedPath) {
  const fs::path dir = fs::temp_directory_path() / ("korvex-names-" + std::to_string(::getpid()));
  fs::create_directories(dir / "dev");
  std::ofstream(dir / "dev/ttyUSB0");
  fs::create_symlink(dir / "dev/ttyUSB0", dir / "korvex715car-0");
  EXPECT_EQ(KernelPortName((dir / "korvex715car-0").string()), "ttyUSB0");
  EXPECT_EQ(KernelPortName((dir / "dev/ttyUSB0").string()), "ttyUSB0");
  // A path that cannot be resolved still gives its last part, so an unplugged port keeps its name.
  EXPECT_EQ(KernelPortName("/nonexistent/ttyUSB7"), "ttyUSB7");
  PtyPeer peer;
  ASSERT_TRUE(peer.Ok());
  EXPECT_EQ(KernelPortName(peer.SlavePath()), fs::path(peer.SlavePath()).filename().string());
  fs::remove_all(dir);
}

TEST(SysfsAttribute, ReadsTheNumberTheKernelShows) {
  const fs::path file = fs::temp_directory_path() / ("korvex-attr-" + std::to_string(::getpid()));
  const std::pair<const char*, std::optional<unsigned>> cases[] = {
      {"16\n", 16u},      {"383", 0x17Fu},        {"0x17F\n", 0x17Fu},
      {"", std::nullopt}, {"16ms", std::nullopt}, {"-1", std::nullopt}};
  for (const auto& [text, value] : cases) {
    // The temporary stream truncates the file and closes at the end of this statement, so the text
    // is on disk before it is read back.
    std::ofstream(file) << text;
    EXPECT_EQ(ReadAttribute(file.string()), value) << text;
  }
  EXPECT_TRUE(WriteAttribute(file.string(), 1));
  // The loop left "-1" in the file; a "1" written over its first byte alone would read as 11.
  EXPECT_EQ(ReadAttribute(file.string()), 1u) << "the old value is replaced, not overwritten in part";
  fs::remove(file);
  EXPECT_FALSE(WriteAttribute(file.string(), 1)) << "a missing attribute is not made";
  EXPECT_FALSE(fs::exists(file));
}

// The line names the port, what the bridge does now, and the fix; a fast port gets none.
TEST(SlowRepliesNote, NamesThePortTheTimerAndTheFix) {
  const std::string note = SlowRepliesNote("/dev/ttyUSB0", {true, true, 16u, false});
  EXPECT_EQ(note.rfind("/dev/ttyUSB0: replies will be slower: the USB-serial latency timer is 16 ms", 0), 0u)
      << note;
  EXPECT_NE(note.find("korvex715car-cli doctor"), std::string::npos) << note;
  // A timer of 16 does not bring the note by itself: the last of these setups has 16 and still
  // counts as fast.
  for (const LatencySetup fast : {LatencySetup{false, false, std::nullopt, false},
                                  LatencySetup{true, false, 1u, false}, LatencySetup{true, false, 16u, true}})
    EXPECT_EQ(SlowRepliesNote("/dev/ttyUSB0", fast), "");
}

}  // namespace
}  // namespace korvex
