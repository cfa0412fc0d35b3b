// The chip kept between runs of korvex715car-sim.
#include <unistd.h>

#include <gtest/gtest.h>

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

struct Answer {
  int result;
  Bytes data;
};

// Sends one frame and folds two checks into result: the decoder's code if decoding fails, with no
// data, otherwise the code of the packet check. Zero means that both passed.
Answer Ask(int fd, const Bytes& frame) {
  WriteAll(fd, Encode(frame));
  const Reply reply = DecodeReply(ReadFrame(fd));
  if (reply.decode) return {reply.decode, {}};
  return {KorvexCheckReturnPacketValid(reply.frame.data(), static_cast<uint16_t>(reply.frame.size())),
          Bytes(reply.frame.begin() + kReplyDataAt, reply.frame.end())};
}

TEST(SimProgram, StateFileKeepsTheChipBetweenRuns) {
  // Separate from the simulators' own directories, which vanish with each SimProcess; the state
  // file has to outlive the first one.
  ScratchDir scratch;
  const std::string state = scratch.Path() + "/chip.state";
  const Bytes program = BuildFrame(0x95, 4, FrameShape::Programming, true);
  // The data part of the programming frame, right behind the extended header: what block 4 must
  // read back after the restart.
  const Bytes programmed(program.begin() + HeaderLength(true),
                         program.begin() + HeaderLength(true) + kDataBytes);
  {
    // The inner scope ends the first program before the second one opens the same state file.
    SimProcess sim({"--state", state, "--fill-random", "5"});
    ASSERT_TRUE(sim.Ok());
    const int fd = OpenRaw(sim.Port());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Ask(fd, BuildFrame(0x93, 5, FrameShape::Command, true)).result, 21)
        << "random chip is not blank";
    // This erase has to come before the programming, and it is also why block 0 reads 0xFF in the
    // second run.
    EXPECT_EQ(Ask(fd, BuildFrame(0x93, 3, FrameShape::Command, true)).result, 0);
    EXPECT_EQ(Ask(fd, program).result, 0);
    close(fd);
    // Written once the line is quiet, before the program ends.
    for (int i = 0; i < 50 && !std::filesystem::exists(state); ++i) usleep(20000);
    // Checked before Stop, so the file cannot owe its existence to the shutdown. The loop above
    // allows about 50 x 20 ms = 1 s for it.
    EXPECT_TRUE(std::filesystem::exists(state));
    EXPECT_EQ(sim.Stop(), 0);
  }
  // The same random fill is asked for again; the kept chip must win over it, or the blocks below
  // would hold random bytes.
  SimProcess sim({"--state", state, "--fill-random", "5"});
  ASSERT_TRUE(sim.Ok());
  const int fd = OpenRaw(sim.Port());
  ASSERT_GE(fd, 0);
  const Answer block = Ask(fd, BuildFrame(0x9B, 4, FrameShape::Command, true));
  EXPECT_EQ(block.result, 0);
  EXPECT_EQ(block.data, programmed);
  const Answer erased = Ask(fd, BuildFrame(0x9B, 0, FrameShape::Command, true));
  EXPECT_EQ(erased.data, Bytes(kDataBytes, 0xFF)) << "the erase was kept too";
  close(fd);
  EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimProgram, RefusesToStartOnADamagedStateFileOrAMissingDumpDirectory) {
  ScratchDir scratch;
  const std::string state = scratch.Path() + "/chip.state";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // program starts.
  std::ofstream(state) << "not a chip";
  // The temporary process is stopped at the end of this statement, before the file is read again.
  EXPECT_FALSE(SimProcess({"--state", state}).Ok());
  std::ifstream kept(state);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a chip") << "left as it was";
  EXPECT_FALSE(SimProcess({"--dump", scratch.Path() + "/nowhere"}).Ok());
}

}  // namespace
}  // namespace korvex
