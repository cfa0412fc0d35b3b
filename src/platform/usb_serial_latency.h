#pragma once
// Low latency for a USB-serial port. The bridge holds received bytes up to its latency timer
// (16 ms by default) before the host sees them, and every frame waits for its reply, so the
// timer costs each frame. Three settings cut it: ASYNC_LOW_LATENCY (any user may set it; the
// FTDI driver then runs a 1 ms timer), the latency timer itself, and the event character: every
// reply ends with the frame end byte, which never occurs inside a frame, so the bridge hands a
// reply over the moment its last byte arrives. The sysfs attributes are root's; the udev rule
// sets them for the programmer, and the line writes them itself when it may.
#include <optional>
#include <string>

namespace korvex {

inline constexpr unsigned kLowLatencyTimerMs = 1;
// Bit 8 enables the event character; the character is the frame end byte.
inline constexpr unsigned kEventCharEnable = 0x100;
inline constexpr unsigned kFrameEndEventChar = kEventCharEnable | 0x7F;
inline constexpr const char* kUdevRuleName = "70-korvex715car.rules";

// Where sysfs is: KORVEX_SYSFS_ROOT when set, else /sys.
std::string SysfsRoot();

// The kernel's name of the port: the last part of its path once links are resolved
// (ttyUSB0; 5 for /dev/pts/5).
std::string KernelPortName(const std::string& portPath);

// The folder of the port's USB-serial attributes (latency_timer, event_char); nothing when the
// port is no USB-serial port.
std::optional<std::string> UsbSerialFolder(const std::string& portPath, const std::string& sysRoot);

// A number held in a sysfs attribute (decimal, or hexadecimal behind 0x); nothing when it is
// missing, unreadable or no number.
std::optional<unsigned> ReadAttribute(const std::string& path);
// Writes the number in decimal, as the kernel reads it; false when the attribute is missing or
// may not be written.
bool WriteAttribute(const std::string& path, unsigned value);

struct LatencySetup {
  bool usbSerial = false;
  bool lowLatencyFlag = false;             // ASYNC_LOW_LATENCY was accepted
  std::optional<unsigned> latencyTimerMs;  // as the attribute reads after the settings
  bool eventChar = false;                  // the event character is known to be the frame end
  bool Fast() const { return !usbSerial || latencyTimerMs == kLowLatencyTimerMs || eventChar; }
};

// Asks for low latency on the open port `fd` named `portPath`. Nothing is changed on a port
// that is no USB-serial port.
LatencySetup RequestLowLatency(int fd, const std::string& portPath, const std::string& sysRoot);

// The operator's line when replies will wait for the bridge's timer: why, and the fix. Empty
// when the port is fast.
std::string SlowRepliesNote(const std::string& portPath, const LatencySetup& setup);

}  // namespace korvex
