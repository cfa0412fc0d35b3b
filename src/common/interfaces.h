#pragma once
// What the core needs from the machine. Each interface has a Qt/POSIX implementation in
// src/platform and a scripted fake in the tests.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/atomic_file.h"

namespace korvex {

class ChipSelectModel;
class OptionOcdIdModel;

// The serial line to the programmer. Received chunks and the loss of the line come back
// through SerialEvents, on the event-loop thread.
class SerialEvents {
 public:
  virtual ~SerialEvents() = default;
  virtual void Comm1ReceiveData(const uint8_t* data, size_t length) = 0;
  virtual void Comm1RequestHangup() = 0;
  // A receive error the line recovered from (framing, parity, overrun); the line stays open.
  virtual void Comm1ReceiveError() {}
};

class SerialLine {
 public:
  virtual ~SerialLine() = default;
  // Opens with the programmer's line settings (1,000,000 baud, 8N2, no flow control); bytes
  // that arrived before the open are discarded.
  virtual bool Open(const std::string& portName) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void Write(const uint8_t* data, size_t length) = 0;
  virtual void SetEvents(SerialEvents* events) = 0;
  // What the operator should know about the line the last Open opened (replies slowed by the
  // adapter, and the fix); empty when nothing.
  virtual std::string OpenNote() const { return {}; }
  // Why the last Open failed, for the operator ("busy (held by minicom (pid 4242))"); empty
  // when it did not fail or the line cannot tell.
  virtual std::string OpenError() const { return {}; }
};

// Candidate programmer ports, test-opened, sorted.
class PortScanner {
 public:
  virtual ~PortScanner() = default;
  virtual std::vector<std::string> ScanPorts() = 0;
  // The candidates the last ScanPorts left out, one line each with the reason
  // ("/dev/ttyUSB0: permission denied (...)").
  virtual std::vector<std::string> LeftOut() const { return {}; }
};

enum class MessageKind { Information, Warning, Error, Plain };

struct FileDialogRequest {
  std::string title;
  std::string filter;  // "Text (*.x)|*.x|All (*.*)|*.*"
  std::string defaultExt;
  int filterIndex = 1;  // 1-based, as the dialog reports it
  std::string fileName;
  std::string directory;  // the folder it starts in, when no file name is given
};

struct FileDialogResult {
  bool accepted = false;
  std::string path;
  int filterIndex = 1;  // the filter entry chosen, 1-based
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;
  virtual bool AskYesNo(const std::string& text) = 0;
  virtual FileDialogResult OpenFile(const FileDialogRequest& request) = 0;
  virtual FileDialogResult SaveFile(const FileDialogRequest& request) = 0;
  // Modal dialogs over their models; true when confirmed with OK.
  virtual bool ShowChipSelect(ChipSelectModel& model) = 0;
  virtual void ShowOptionOcdId(OptionOcdIdModel& model) = 0;
  virtual void ShowAbout() = 0;
  virtual void Beep() = 0;
  virtual void SetClipboard(const std::string& text) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string ShortDate() = 0;  // the user's short date format, e.g. 2019-10-12
  virtual std::string LongTime() = 0;   // the user's long time format, e.g. 14:03:22
  // A moment (seconds since the epoch) as short date, a blank and long time, e.g. of a file.
  virtual std::string DateTimeText(int64_t secondsSinceEpoch) = 0;
  virtual void Sleep(int milliseconds) = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  virtual void Randomize() = 0;     // seed from the clock
  virtual int Next(int range) = 0;  // 0 .. range-1
};

// Files in the system's 8-bit code page (GBK); names and lines are UTF-8 in memory.
class Files {
 public:
  virtual ~Files() = default;
  virtual bool Exists(const std::string& path) = 0;
  virtual std::optional<int64_t> LastModified(const std::string& path) = 0;  // seconds since epoch
  virtual std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) = 0;
  // Each line ended by CR LF, the file replaced whole or not at all: on a failure a file that
  // was there is left as it was, and the result says why.
  virtual AtomicFileResult WriteTextLines(const std::string& path, const std::vector<std::string>& lines) = 0;
  virtual std::string CurrentDirectory() = 0;
  // Whether a file can be made in `folder`: tried, since its mode does not tell for root or on a
  // read-only file system.
  virtual bool CanCreateIn(const std::string& folder) = 0;
  // The user's data folder (XDG), made when missing; nothing when it cannot be made.
  virtual std::optional<std::string> UserDataFolder() = 0;
  // A text as the code page has it, for the text fields the frames carry.
  virtual std::string ToCodePage(const std::string& utf8) = 0;
  // True when the code page holds every character of `utf8`, so that it reads back the same.
  virtual bool FitsCodePage(const std::string& utf8) = 0;
};

}  // namespace korvex
