#pragma once
// Scripted stand-ins for the machine: they record what the core asked of them and let a test
// play the other side.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/interfaces.h"

namespace korvex::fakes {

using Bytes = std::vector<uint8_t>;

// A serial line whose ports open when they are in `present`; writes are kept per frame.
class FakeSerialLine : public SerialLine {
 public:
  std::set<std::string> present;
  std::vector<std::string> opened;  // every Open asked for, in order
  std::vector<Bytes> writes;
  int closes = 0;
  std::string openNote;   // what OpenNote says after an open that worked
  std::string openError;  // what OpenError says after an open that failed

  bool Open(const std::string& portName) override {
    opened.push_back(portName);
    open_ = present.count(portName) > 0;
    return open_;
  }
  void Close() override {
    if (open_) ++closes;
    open_ = false;
  }
  bool IsOpen() const override { return open_; }
  void Write(const uint8_t* data, size_t length) override {
    if (open_) writes.emplace_back(data, data + length);
  }
  void SetEvents(SerialEvents* events) override { events_ = events; }
  std::string OpenNote() const override { return open_ ? openNote : std::string(); }
  std::string OpenError() const override { return open_ ? std::string() : openError; }

  // The programmer's side: bytes arriving at the host, or the line going away. A closed line
  // reports nothing, as a real one.
  void Deliver(const Bytes& bytes) {
    if (open_ && events_) events_->Comm1ReceiveData(bytes.data(), bytes.size());
  }
  void Drop() {
    if (open_ && events_) events_->Comm1RequestHangup();
  }
  SerialEvents* Events() const { return events_; }

 private:
  bool open_ = false;
  SerialEvents* events_ = nullptr;
};

class FakePortScanner : public PortScanner {
 public:
  std::vector<std::string> ports;
  std::vector<std::string> leftOut;
  std::vector<std::string> ScanPorts() override { return ports; }
  std::vector<std::string> LeftOut() const override { return leftOut; }
};

class FakeDialogs : public Dialogs {
 public:
  std::vector<std::pair<MessageKind, std::string>> messages;
  bool answer = false;
  // Scripted answers of the file dialogs and the chip selection dialog; the requests are kept.
  FileDialogResult openAnswer;
  FileDialogResult saveAnswer;
  std::vector<FileDialogRequest> openRequests;
  std::vector<FileDialogRequest> saveRequests;
  // Runs when the chip selection dialog is shown, on its model; its result is the dialog's.
  std::function<bool(ChipSelectModel&)> chipSelect;
  int beeps = 0;
  int abouts = 0;
  int optionDialogs = 0;
  std::string clipboard;

  void ShowMessage(MessageKind kind, const std::string& text) override { messages.emplace_back(kind, text); }
  bool AskYesNo(const std::string& text) override {
    messages.emplace_back(MessageKind::Plain, text);
    return answer;
  }
  FileDialogResult OpenFile(const FileDialogRequest& request) override {
    openRequests.push_back(request);
    return openAnswer;
  }
  FileDialogResult SaveFile(const FileDialogRequest& request) override {
    saveRequests.push_back(request);
    return saveAnswer;
  }
  bool ShowChipSelect(ChipSelectModel& model) override { return chipSelect ? chipSelect(model) : false; }
  void ShowOptionOcdId(OptionOcdIdModel&) override { ++optionDialogs; }
  void ShowAbout() override { ++abouts; }
  void Beep() override { ++beeps; }
  void SetClipboard(const std::string& text) override { clipboard = text; }

  // The texts shown, in order, whatever their kind.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages) texts.push_back(m.second);
    return texts;
  }
};

class FakeClock : public Clock {
 public:
  std::string date = "2019-10-12";
  std::string time = "14:03:22";
  std::vector<int> sleeps;

  std::string ShortDate() override { return date; }
  std::string LongTime() override { return time; }
  // "@" and the seconds, so that a test sees which moment was formatted.
  std::string DateTimeText(int64_t secondsSinceEpoch) override {
    return "@" + std::to_string(secondsSinceEpoch);
  }
  void Sleep(int milliseconds) override { sleeps.push_back(milliseconds); }
};

// Plays back `values` in order (each taken modulo the range asked for), then zeros.
class FakeRandom : public Random {
 public:
  std::vector<int> values;
  std::vector<int> ranges;  // every range asked for, in order
  int seeds = 0;

  void Randomize() override { ++seeds; }
  int Next(int range) override {
    ranges.push_back(range);
    const int value = next_ < values.size() ? values[next_++] : 0;
    return range > 0 ? value % range : 0;
  }

 private:
  size_t next_ = 0;
};

// Text files in memory, lines as the core handed them; paths in `unwritable` refuse writes, and
// folders in `unwritableFolders` take no new file.
class FakeFiles : public Files {
 public:
  std::map<std::string, std::vector<std::string>> files;
  std::map<std::string, int64_t> modified;
  std::set<std::string> unwritable;
  std::string currentDirectory = "/prog";
  std::set<std::string> unwritableFolders;
  std::optional<std::string> userDataFolder = "/home/operator/.local/share/korvex715car";

  bool Exists(const std::string& path) override { return files.count(path) > 0; }
  std::optional<int64_t> LastModified(const std::string& path) override {
    const auto it = modified.find(path);
    if (it == modified.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) override {
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  AtomicFileResult WriteTextLines(const std::string& path, const std::vector<std::string>& lines) override {
    if (unwritable.count(path)) return {false, EACCES};
    files[path] = lines;
    return {};
  }
  std::string CurrentDirectory() override { return currentDirectory; }
  bool CanCreateIn(const std::string& folder) override { return !unwritableFolders.count(folder); }
  std::optional<std::string> UserDataFolder() override { return userDataFolder; }
  // Texts stay UTF-8: the tests compare them as they wrote them.
  std::string ToCodePage(const std::string& utf8) override { return utf8; }
  // The fake code page lacks what lies beyond the Basic Multilingual Plane (4-byte UTF-8), as
  // GBK does.
  bool FitsCodePage(const std::string& utf8) override {
    return std::none_of(utf8.begin(), utf8.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0xF0; });
  }
};

}  // namespace korvex::fakes
