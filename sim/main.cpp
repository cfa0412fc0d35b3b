// korvex715car-sim: the simulated programmer behind a pseudo-terminal.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codec/codec.h"
#include "common/version.h"
#include "sim/chip_state_file.h"
#include "sim/firmware.h"
#include "sim/line_pacer.h"
#include "sim/pty_link.h"
#include "sim/pty_port.h"
#include "sim/sim_arguments.h"
#include "sim/usb_serial_bridge.h"

namespace {

using namespace korvex;

volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// Also the longest a stop request waits to be seen.
constexpr int kPollMs = 100;
// A host that reads nothing for this long has gone away; its replies are dropped.
constexpr int kWriteStallMs = 1000;
// Paced writes go out in pieces this size, so the host receives them as they come off the line.
constexpr size_t kPacedChunk = 64;
// Between a repeated reply and the next one: long enough for the host to read it as a chunk.
constexpr std::chrono::milliseconds kDuplicateGap{20};
// How long a hang-up waits for the host to read the last reply.
constexpr std::chrono::milliseconds kHangupDrain{2000};

bool WriteAll(int fd, const uint8_t* data, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    pollfd out{fd, POLLOUT, 0};
    if (poll(&out, 1, kWriteStallMs) <= 0) return false;
  }
  return true;
}

// Hands a reply to the host: off the line at its pace with --line-rate, through the
// USB-serial bridge when one is modelled. Every piece is timed from the reply's start.
// The reply is due at `due` (for an answer, when the last byte of its request was off the line)
// or when the line back is free, not when this process woke up to send it: late wake-ups do not
// add up frame after frame.
void Send(int fd, const std::vector<uint8_t>& bytes, const SimArguments& args, LinePacer& sending,
          LinePacer::Clock::time_point due) {
  if (bytes.empty()) return;
  const std::chrono::microseconds byteTime = args.lineRate ? kByteTime : std::chrono::microseconds(0);
  std::vector<sim::BridgePacket> pieces;
  if (!args.latencyTimerPath.empty() || !args.eventCharPath.empty()) {
    pieces = sim::BridgePackets(bytes, sim::ReadBridgeSettings(args.latencyTimerPath, args.eventCharPath),
                                byteTime);
  } else {
    const size_t chunk = args.lineRate ? kPacedChunk : bytes.size();
    for (size_t end = chunk; end - chunk < bytes.size(); end += chunk) {
      const size_t last = std::min(end, bytes.size());
      pieces.push_back({last, byteTime * static_cast<long>(last)});
    }
  }
  const auto start = sending.BeginAt(due);
  if (args.lineRate) sending.Add(bytes.size());
  size_t at = 0;
  for (const sim::BridgePacket& piece : pieces) {
    std::this_thread::sleep_until(start + piece.release);
    if (!WriteAll(fd, bytes.data() + at, piece.end - at)) return;
    at = piece.end;
  }
}

// Keeps the chip in the state file: written when it changed and the line has gone quiet,
// so a long programming run costs one write, not one per frame.
class ChipKeeper {
 public:
  explicit ChipKeeper(std::string path) : path_(std::move(path)) {}

  // The kept chip, put into the firmware; false when the file is there but unusable.
  bool Restore(Firmware& firmware) {
    if (path_.empty()) return true;
    std::string error;
    std::optional<sim::ChipMemory> chip = sim::LoadChipState(path_, error);
    if (!error.empty()) {
      std::fprintf(stderr, "korvex715car-sim: %s\n", error.c_str());
      return false;
    }
    if (chip) firmware.InsertChip(std::move(*chip));
    saved_ = firmware.ChipChanges();
    return true;
  }

  void SaveIfChanged(const Firmware& firmware) {
    if (path_.empty() || !firmware.Chip() || firmware.ChipChanges() == saved_) return;
    if (const std::string error = sim::SaveChipState(path_, *firmware.Chip()); !error.empty())
      std::fprintf(stderr, "korvex715car-sim: %s\n", error.c_str());
    saved_ = firmware.ChipChanges();
  }

 private:
  std::string path_;
  uint32_t saved_ = 0;
};

void ReportDumpError(const Firmware& firmware, std::string& reported) {
  if (firmware.DumpError() == reported) return;
  reported = firmware.DumpError();
  if (!reported.empty()) std::fprintf(stderr, "korvex715car-sim: %s\n", reported.c_str());
}

// The poll's wait: up to the release of held replies, at most kPollMs.
int PollMsUntil(std::chrono::steady_clock::time_point when) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<int64_t>(left.count(), 0, kPollMs));
}

void Serve(PtyPort& pty, Firmware& firmware, const SimArguments& args, ChipKeeper& keeper) {
  LinePacer receiving, sending;
  bool midRequest = false;  // a request's bytes have come, its end has not
  std::vector<uint8_t> buffer(kCodecBufferSize);
  std::string dumpError;
  std::optional<std::chrono::steady_clock::time_point> release;  // of the replies the delay holds
  while (!stopRequested && !firmware.HungUp()) {
    pollfd ready[2] = {{pty.Master(), POLLIN, 0}, {pty.HostEvents(), POLLIN, 0}};
    const int events = poll(ready, 2, release ? PollMsUntil(*release) : kPollMs);
    if (release && std::chrono::steady_clock::now() >= *release) {
      release.reset();
      firmware.ReleaseHeld();
      Send(pty.Master(), firmware.TakeOutput(), args, sending, LinePacer::Clock::now());
    }
    if (events == 0) keeper.SaveIfChanged(firmware);
    if (events <= 0) continue;
    // Frames before closes: a reply to a host that has gone is then dropped with the rest.
    if (ready[0].revents & POLLIN) {
      const ssize_t n = read(pty.Master(), buffer.data(), buffer.size());
      if (n > 0) {
        LinePacer::Clock::time_point requestEnd = LinePacer::Clock::now();
        if (args.lineRate) {
          // The rest of a request was written with its start: it follows on the line at once.
          if (!midRequest) receiving.Begin();
          requestEnd = receiving.Add(static_cast<size_t>(n));
          std::this_thread::sleep_until(requestEnd);
        }
        const uint32_t requests = firmware.Requests();
        firmware.Feed(buffer.data(), static_cast<size_t>(n));
        midRequest = firmware.Requests() == requests;
        const size_t stale = firmware.DuplicateBytes();
        std::vector<uint8_t> replies = firmware.TakeOutput();
        if (stale > 0) {
          // The repeated reply comes first and on its own, as from a programmer that sends one twice.
          Send(pty.Master(), std::vector<uint8_t>(replies.begin(), replies.begin() + stale), args, sending,
               requestEnd);
          std::this_thread::sleep_for(kDuplicateGap);
          replies.erase(replies.begin(), replies.begin() + stale);
        }
        Send(pty.Master(), replies, args, sending, stale > 0 ? LinePacer::Clock::now() : requestEnd);
        if (const auto ms = firmware.TakeHoldMs())
          release = std::chrono::steady_clock::now() + std::chrono::milliseconds(*ms);
        ReportDumpError(firmware, dumpError);
      }
    }
    if (ready[1].revents & POLLIN) pty.TakeHostClosed();
  }
  // The reply before a hang-up is on the line already: let the host have it.
  if (firmware.HungUp()) pty.WaitUntilRead(kHangupDrain);
}

}  // namespace

int main(int argc, char** argv) {
  SimArguments args;
  if (const std::string error = ParseSimArguments(argc, argv, args); !error.empty()) {
    std::fprintf(stderr, "korvex715car-sim: %s\nTry 'korvex715car-sim --help'.\n", error.c_str());
    return 2;
  }
  if (args.help) {
    std::fputs(kSimUsage, stdout);
    return 0;
  }
  if (args.version) {
    std::printf("korvex715car-sim %s\n", kProgramVersionLong);
    return 0;
  }

  std::ofstream trace;
  if (!args.tracePath.empty()) {
    trace.open(args.tracePath, std::ios::out | std::ios::trunc);
    if (!trace) {
      std::fprintf(stderr, "korvex715car-sim: cannot write the trace %s\n", args.tracePath.c_str());
      return 1;
    }
    args.firmware.trace = &trace;
  }

  if (const std::string& dump = args.firmware.dumpDirectory;
      !dump.empty() && !std::filesystem::is_directory(dump)) {
    std::fprintf(stderr, "korvex715car-sim: the dump directory %s does not exist\n", dump.c_str());
    return 1;
  }
  Firmware firmware(args.firmware);
  ChipKeeper keeper(args.statePath);
  if (!keeper.Restore(firmware)) return 1;

  PtyPort pty;
  if (const std::string error = pty.Open(); !error.empty()) {
    std::fprintf(stderr, "korvex715car-sim: %s\n", error.c_str());
    return 1;
  }
  if (!args.link.empty()) {
    if (const std::string error = CreatePtyLink(pty.SlavePath(), args.link); !error.empty()) {
      std::fprintf(stderr, "korvex715car-sim: %s\n", error.c_str());
      return 1;
    }
  }
  InstallStopHandlers();
  std::printf("%s\n", args.link.empty() ? pty.SlavePath().c_str() : args.link.c_str());
  std::fflush(stdout);

  Serve(pty, firmware, args, keeper);
  keeper.SaveIfChanged(firmware);

  pty.Close();
  if (!args.link.empty()) RemovePtyLink(pty.SlavePath(), args.link);
  return 0;
}
