#include "platform/line_settings.h"

namespace korvex {

bool OpenProgrammerPort(QSerialPort& port, const QString& path) {
  port.setPortName(path);
  port.setBaudRate(kProgrammerBaudRate);
  port.setDataBits(QSerialPort::Data8);
  port.setParity(QSerialPort::NoParity);
  port.setStopBits(QSerialPort::TwoStop);
  port.setFlowControl(QSerialPort::NoFlowControl);
  // Qt locks the device (lock file and TIOCEXCL): a port held elsewhere fails here.
  if (!port.open(QIODevice::ReadWrite)) return false;
  // A pseudo-terminal has no modem lines and refuses these; that is no reason to fail.
  port.setDataTerminalReady(false);
  port.setRequestToSend(false);
  port.clearError();
  return true;
}

}  // namespace korvex
