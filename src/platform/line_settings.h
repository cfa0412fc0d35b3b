#pragma once
// Opening a port with the programmer's line settings. The serial line and the port scanner's
// test-open share it, so a port the scan lists is a port the line can open.
#include <QSerialPort>
#include <QString>

namespace korvex {

inline constexpr qint32 kProgrammerBaudRate = 1000000;

// Opens `path` (a device path, or a name under /dev) exclusively, 8 data bits, no parity, two
// stop bits, no flow control, DTR and RTS off. False when it could not be opened; the port's
// error() tells why.
bool OpenProgrammerPort(QSerialPort& port, const QString& path);

}  // namespace korvex
