/*
 * Saves simulated chips to a file and loads them back, then damages the file byte by byte to see
 * each fault refused. Saving returns an empty string on success and a reason otherwise; loading
 * returns no chip for both a missing and a damaged file, and only the error text tells the two
 * apart. Every test works on one path in a directory that is made before it and removed after it.
 */
#include "sim/chip_state_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace korvex::sim {
namespace {

class ChipStateFile : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's directory.
  // It must stay declared before path, whose initialiser uses it.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("korvex-state-" + std::to_string(getpid()));
  std::string path = (dir / "chip.state").string();
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static ChipMemory Chip(const ChipKey& key) {
    FreshChip fresh;
    // The seed makes the flash contents non-blank, so an area lost in the file cannot pass for an
    // erased one.
    fresh.fillSeed = 99;
    fresh.name = "D70F3634";
    fresh.security = 0xF5;
    fresh.ocdId.fill(0x3C);
    fresh.optionBytes = {1, 2, 3, 4};
    return ChipMemory(key, fresh);
  }
  static bool Same(const ChipMemory& a, const ChipMemory& b) {
    for (Area area : {Area::MainFlash, Area::DataFlash, Area::E2})
      if (!std::ranges::equal(a.Bytes(area), b.Bytes(area))) return false;
    return a.Key() == b.Key() && a.security == b.security && a.ocdId == b.ocdId &&
           a.optionBytes == b.optionBytes && a.name == b.name;
  }
};

TEST_F(ChipStateFile, RoundTripKeepsEveryByte) {
  for (const ChipKey& key :
       {ChipKey{7, 0x94, 3, 256, 32}, ChipKey{15, 0, 1, 768, 8}, ChipKey{7, 0xC0, 0, 2048, 128}}) {
    const ChipMemory chip = Chip(key);
    ASSERT_EQ(SaveChipState(path, chip), "");
    std::string error;
    const std::optional<ChipMemory> loaded = LoadChipState(path, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(Same(*loaded, chip));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
      << "no temporary file left behind";
}

TEST_F(ChipStateFile, MissingFileIsNoChipAndNoError) {
  std::string error = "stale";
  EXPECT_FALSE(LoadChipState(path, error));
  EXPECT_EQ(error, "");
}

TEST_F(ChipStateFile, DamagedFilesAreRefusedWithAReason) {
  ASSERT_EQ(SaveChipState(path, Chip(ChipKey{15, 0, 1, 64, 8})), "");
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  std::vector<char> magic = good, big = good, e2 = good, shorter = good, longer = good;
  magic[0] = 'X';
  big[11] = 0x7F;  // flash KiB high byte: far past the image
  e2[15] = 1;      // E2 size that does not fit the family
  shorter.pop_back();
  longer.push_back(0);
  for (const Case& c : {Case{"magic", magic}, Case{"flash size", big}, Case{"E2 size", e2},
                        Case{"truncated", shorter}, Case{"trailing bytes", longer}, Case{"empty", {}}}) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadChipState opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    std::string error;
    EXPECT_FALSE(LoadChipState(path, error)) << c.what;
    EXPECT_NE(error, "") << c.what;
  }
}

TEST_F(ChipStateFile, UnwritablePlaceIsReported) {
  EXPECT_NE(SaveChipState((dir / "missing" / "chip.state").string(), Chip(ChipKey{7, 0x90, 1, 4, 0})), "");
}

}  // namespace
}  // namespace korvex::sim
