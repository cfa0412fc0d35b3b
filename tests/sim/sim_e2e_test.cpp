// korvex715car-sim as a separate process on a pseudo-terminal, driven with plain POSIX I/O.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "codec/codec.h"
#include "device_link/frame_layout.h"
#include "sim_frames.h"
#include "sim_process.h"

namespace korvex {
namespace {

using namespace korvex::simtest;

Bytes NameArea(const std::string& name) {
  Bytes area(kDeviceNameArea, 0);
  std::copy(name.begin(), name.end(), area.begin());
  return area;
}

// Sends the probe and returns the decoded reply.
Reply ProbeOver(int fd) {
  WriteAll(fd, kProbe);
  return DecodeReply(ReadFrame(fd));
}

TEST(SimProgram, AnswersTheProbeOnItsLink) {
  struct Case {
    std::vector<std::string> args;
    std::string name;
    char versionChar;
  };
  const Case cases[] = {
      {{}, "Korvex715Car", '3'},
      {{"--device-name", "Korvex715CAR", "--version-char", "2"}, "Korvex715CAR", '2'},
  };
  for (const Case& c : cases) {
    SimProcess sim(c.args);
    ASSERT_TRUE(sim.Ok());
    EXPECT_EQ(sim.Port(), sim.Directory() + "/port");
    const int fd = OpenRaw(sim.Port());
    ASSERT_GE(fd, 0);
    const Reply reply = ProbeOver(fd);
    close(fd);
    ASSERT_EQ(reply.decode, 0) << c.name;
    EXPECT_EQ(KorvexCheckDeviceID(reply.frame.data(), NameArea(c.name).data(), kIdentificationReply), 0)
        << c.name;
    EXPECT_EQ(reply.frame[kReplyVersionCharAt], c.versionChar);
    EXPECT_EQ(sim.Stop(), 0);
  }
}

TEST(SimProgram, PrintsTheSlaveWithoutALink) {
  SimProcess sim({}, false);
  ASSERT_TRUE(sim.Ok());
  EXPECT_EQ(sim.Port().rfind("/dev/pts/", 0), 0u) << sim.Port();
  const int fd = OpenRaw(sim.Port());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(ProbeOver(fd).decode, 0);
  close(fd);
}

TEST(SimProgram, KeepsServingWhenTheHostReopensThePort) {
  SimProcess sim({});
  ASSERT_TRUE(sim.Ok());
  for (int session = 0; session < 3; ++session) {
    const int fd = OpenRaw(sim.Port());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ProbeOver(fd).frame.size(), kProbeReplyLength) << "session " << session;
    // Leave a reply unread: the next session must not see it. The host closes, waits a moment
    // as its connect does, and opens again.
    WriteAll(fd, Encode(BuildFrame(0x9B, 0, FrameShape::Command, true)));
    usleep(20000);
    close(fd);
    usleep(50000);
  }
}

TEST(SimProgram, ChecksFramesAndWritesTheTrace) {
  ScratchDir scratch;
  const std::string tracePath = scratch.Path() + "/trace.txt";
  SimProcess sim({"--trace", tracePath, "--error-code", "0x95:4=28"});
  ASSERT_TRUE(sim.Ok());
  const int fd = OpenRaw(sim.Port());
  ASSERT_GE(fd, 0);
  auto result = [fd](const Bytes& frame) {
    WriteAll(fd, Encode(frame));
    const Reply reply = DecodeReply(ReadFrame(fd));
    return reply.decode
               ? reply.decode
               : KorvexCheckReturnPacketValid(reply.frame.data(), static_cast<uint16_t>(reply.frame.size()));
  };
  EXPECT_EQ(result(BuildFrame(0x95, 0, FrameShape::Programming, true)), 0);
  EXPECT_EQ(result(BuildFrame(0x95, 4, FrameShape::Programming, true)), 28);
  EXPECT_EQ(result(BuildFrame(0x95, 0, FrameShape::Programming, false)), 42);
  close(fd);
  EXPECT_EQ(sim.Stop(), 0);

  std::ifstream trace(tracePath);
  std::string line;
  std::vector<std::string> frames, replies;
  while (std::getline(trace, line)) {
    const size_t direction = line.find(' ') + 1;
    EXPECT_EQ(line.at(direction + 1), ' ') << line;
    (line.at(direction) == '>' ? frames : replies).push_back(line.substr(direction + 2));
  }
  ASSERT_EQ(frames.size(), 3u);
  for (const std::string& frame : frames) EXPECT_EQ(frame.substr(0, 2), "95");
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[1].substr(0, 2), "95");
}

TEST(SimProgram, HangupAfterClosesThePortAndRemovesTheLink) {
  SimProcess sim({"--hangup-after", "1"});
  ASSERT_TRUE(sim.Ok());
  const int fd = OpenRaw(sim.Port());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(ProbeOver(fd).decode, 0);
  EXPECT_EQ(sim.Wait(10000), 0);
  uint8_t byte = 0;
  EXPECT_LE(read(fd, &byte, 1), 0) << "the host sees the line lost";
  close(fd);
  struct stat info {};
  EXPECT_NE(lstat((sim.Directory() + "/port").c_str(), &info), 0);
}

TEST(SimProgram, StopsOnSigtermAndRemovesItsLink) {
  SimProcess sim({});
  ASSERT_TRUE(sim.Ok());
  EXPECT_EQ(sim.Stop(), 0);
  struct stat info {};
  EXPECT_NE(lstat(sim.Port().c_str(), &info), 0);
}

TEST(SimProgram, ReplacesAStaleLinkButNothingElse) {
  ScratchDir scratch;
  const std::string file = scratch.Path() + "/file", stale = scratch.Path() + "/stale";
  std::ofstream(file) << "keep me";
  std::filesystem::create_symlink("/nonexistent", stale);

  {
    SimProcess refused({"--link", file}, false);
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Wait(10000), 1);
  }
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "keep me");

  {
    SimProcess replaced({"--link", stale}, false);
    ASSERT_TRUE(replaced.Ok());
    const int fd = OpenRaw(stale);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ProbeOver(fd).decode, 0);
    close(fd);
  }
  struct stat info {};
  EXPECT_NE(lstat(stale.c_str(), &info), 0) << "removed at the end";
}

// Pacing only ever adds time, so a lower bound is safe: a read reply of 4,104 bytes takes
// 4,114 encoded bytes or more, 45 ms at 11 us each.
TEST(SimProgram, LineRatePacesTheReplies) {
  SimProcess sim({"--line-rate"});
  ASSERT_TRUE(sim.Ok());
  const int fd = OpenRaw(sim.Port());
  ASSERT_GE(fd, 0);
  const auto start = std::chrono::steady_clock::now();
  WriteAll(fd, Encode(BuildFrame(0x9B, 0, FrameShape::Command, true)));
  const Reply reply = DecodeReply(ReadFrame(fd));
  const auto took = std::chrono::steady_clock::now() - start;
  close(fd);
  ASSERT_EQ(reply.decode, 0);
  EXPECT_EQ(reply.frame.size(), kReplyDataAt + kDataBytes);
  EXPECT_GE(took, std::chrono::microseconds(11 * (4114 + 106)));
}

TEST(SimProgram, HelpAndBadOptions) {
  SimProcess help({"--help"}, false);
  EXPECT_EQ(help.Port(), "usage: korvex715car-sim [options]");
  EXPECT_EQ(help.Wait(10000), 0);
  SimProcess bad({"--silent-after", "x"}, false);
  EXPECT_FALSE(bad.Ok());
  EXPECT_EQ(bad.Wait(10000), 2);
}

}  // namespace
}  // namespace korvex
