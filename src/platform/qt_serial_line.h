#pragma once
// The serial line to the programmer over QSerialPort. Received data, receive errors and the
// loss of the line reach SerialEvents on the thread that owns this object (the event loop's).
#include <QSerialPort>
#include <string>

#include "common/interfaces.h"

namespace korvex {

class QtSerialLine : public SerialLine {
 public:
  QtSerialLine();
  ~QtSerialLine() override;

  bool Open(const std::string& portName) override;
  void Close() override;
  bool IsOpen() const override;
  void Write(const uint8_t* data, size_t length) override;
  void SetEvents(SerialEvents* events) override { events_ = events; }
  std::string OpenNote() const override { return openNote_; }
  std::string OpenError() const override { return lastError_; }

 private:
  void OnReadyRead();
  void OnError(QSerialPort::SerialPortError error);

  QSerialPort port_;
  SerialEvents* events_ = nullptr;
  unsigned generation_ = 0;  // counts opens and closes: a late hang-up must not close a newer port
  unsigned hangupQueued_ = 0;
  std::string lastError_;
  std::string openNote_;
};

}  // namespace korvex
