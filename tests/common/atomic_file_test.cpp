// The one writer of output files: whole or not at all.
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "fakes/temp_dir.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

size_t NamesIn(const TempDir& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir.Path("")), fs::directory_iterator{}));
}

// `write` in a child whose files may grow to `limit` bytes only, as on a nearly full disk; the
// errno it reported.
int InChildWithFileLimit(rlim_t limit, const std::function<AtomicFileResult()>& write) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::_exit(write().error & 0xFF);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AtomicFile, WritesEveryPieceInOrderAndReplacesTheFile) {
  TempDir dir;
  const std::string path = dir.Write("image.hex", "old contents that are longer than the new");
  std::string expected;
  {
    AtomicFile file(path);
    // Small pieces through the buffer, then one bigger than it that goes straight out.
    for (int i = 0; i < 5000; ++i) {
      const std::string piece = std::to_string(i) + ",";
      file.Write(piece);
      expected += piece;
    }
    const std::string big(200 * 1024, 'B');
    file.Write(big.data(), big.size());
    file.Write("end");
    expected += big + "end";
    EXPECT_EQ(TempDir::Read(path), "old contents that are longer than the new") << "nothing before Commit";
    EXPECT_TRUE(file.Commit().ok());
  }
  EXPECT_EQ(TempDir::Read(path), expected);
  EXPECT_EQ(NamesIn(dir), 1u);
}

TEST(AtomicFile, AWriteThatFailsPartWayLeavesThePreviousFileAndNoTemporary) {
  TempDir dir;
  const std::string previous = "previous set-up\r\n";
  const std::string path = dir.Write("line3.prj", previous);
  const std::string big(64 * 1024, 'x');
  EXPECT_EQ(InChildWithFileLimit(4096, [&] { return WriteFileAtomically(path, big); }), EFBIG);
  EXPECT_EQ(TempDir::Read(path), previous);
  EXPECT_EQ(NamesIn(dir), 1u);

  // A streamed write that fails in its middle, the rest still handed to it.
  EXPECT_EQ(InChildWithFileLimit(4096,
                                 [&] {
                                   AtomicFile file(path);
                                   for (int i = 0; i < 100; ++i) file.Write(big.data(), 1000);
                                   return file.Commit();
                                 }),
            EFBIG);
  EXPECT_EQ(TempDir::Read(path), previous);
  EXPECT_EQ(NamesIn(dir), 1u);
}

TEST(AtomicFile, AFileNotCommittedChangesNothing) {
  TempDir dir;
  const std::string path = dir.Write("out.bin", "kept");
  {
    AtomicFile file(path);
    file.Write("half of it");
  }
  EXPECT_EQ(TempDir::Read(path), "kept");
  EXPECT_EQ(NamesIn(dir), 1u);
}

TEST(AtomicFile, WhatCannotBeWrittenSaysWhy) {
  TempDir dir;
  const struct {
    std::string path;
    bool created;
    std::string reason;
  } cases[] = {
      {dir.Path("no/such/folder/out.bin"), false, "No such file or directory"},
      {dir.Path(""), false, "Is a directory"},
      {"/dev/full", true, "No space left on device"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.path);
    if (k.path == "/dev/full" && !fs::exists(k.path)) continue;
    const AtomicFileResult result = WriteFileAtomically(k.path, std::string_view("bytes"));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.created, k.created);
    EXPECT_EQ(result.Reason(), k.reason);
  }
  EXPECT_EQ(AtomicFileResult{}.Reason(), "");
}

TEST(AtomicFile, ADeviceIsWrittenAsItIs) {
  EXPECT_TRUE(WriteFileAtomically("/dev/null", std::string_view("to nowhere")).ok());
}

}  // namespace
}  // namespace korvex
