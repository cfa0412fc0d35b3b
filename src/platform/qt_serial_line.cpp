#include "platform/qt_serial_line.h"

#include <QMetaObject>

#include "platform/line_settings.h"
#include "platform/linux_port_scanner.h"
#include "platform/usb_serial_latency.h"

namespace korvex {

QtSerialLine::QtSerialLine() {
  QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { OnReadyRead(); });
  QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                   [this](QSerialPort::SerialPortError error) { OnError(error); });
}

QtSerialLine::~QtSerialLine() { Close(); }

bool QtSerialLine::Open(const std::string& portName) {
  Close();
  ++generation_;
  lastError_.clear();
  openNote_.clear();
  if (OpenProgrammerPort(port_, QString::fromStdString(portName))) {
    // What waits in the system's input queue was sent before this open: it answers none of
    // the frames to come.
    port_.clear(QSerialPort::Input);
    openNote_ = SlowRepliesNote(portName, RequestLowLatency(port_.handle(), portName, SysfsRoot()));
    return true;
  }
  lastError_ = SkipText(WhyNotOpened(portName, port_));
  return false;
}

void QtSerialLine::Close() {
  ++generation_;
  if (port_.isOpen()) port_.close();
}

bool QtSerialLine::IsOpen() const { return port_.isOpen(); }

void QtSerialLine::Write(const uint8_t* data, size_t length) {
  if (port_.isOpen()) port_.write(reinterpret_cast<const char*>(data), static_cast<qint64>(length));
}

void QtSerialLine::OnReadyRead() {
  const QByteArray chunk = port_.readAll();
  if (events_ && !chunk.isEmpty())
    events_->Comm1ReceiveData(reinterpret_cast<const uint8_t*>(chunk.constData()),
                              static_cast<size_t>(chunk.size()));
}

void QtSerialLine::OnError(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError:  // modem lines of a pseudo-terminal
      return;
    case QSerialPort::ResourceError:  // the device went away
    case QSerialPort::ReadError: {    // a read that fails or meets the end: a pty's peer closed
      // Reported once, from the event loop rather than inside QSerialPort's own notification,
      // since the handler closes the port. Qt repeats the error until then.
      if (!port_.isOpen() || hangupQueued_ == generation_) return;
      hangupQueued_ = generation_;
      const unsigned lost = generation_;
      QMetaObject::invokeMethod(
          &port_,
          [this, lost] {
            if (lost == generation_ && events_) events_->Comm1RequestHangup();
          },
          Qt::QueuedConnection);
      return;
    }
    default:
      if (port_.isOpen() && events_) events_->Comm1ReceiveError();
  }
}

}  // namespace korvex
