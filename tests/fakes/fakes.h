#pragma once
// Scripted stand-ins for the machine: they record what the core asked of them and let a test
// play the other side.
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
  std::vector<std::string> ScanPorts() override { return ports; }
};

class FakeDialogs : public Dialogs {
 public:
  std::vector<std::pair<MessageKind, std::string>> messages;
  bool answer = false;

  void ShowMessage(MessageKind kind, const std::string& text) override { messages.emplace_back(kind, text); }
  bool AskYesNo(const std::string& text) override {
    messages.emplace_back(MessageKind::Plain, text);
    return answer;
  }
  FileDialogResult OpenFile(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFile(const FileDialogRequest&) override { return {}; }
  bool ShowChipSelect(ChipSelectModel&) override { return false; }
  void ShowOptionOcdId(OptionOcdIdModel&) override {}
  void ShowAbout() override {}
  void Beep() override {}
  void SetClipboard(const std::string&) override {}
};

class FakeClock : public Clock {
 public:
  std::string date = "2019-10-12";
  std::string time = "14:03:22";
  std::vector<int> sleeps;

  std::string ShortDate() override { return date; }
  std::string LongTime() override { return time; }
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

}  // namespace korvex::fakes
