/*
 * Finds a USB-serial port's sysfs folder by its kernel name, asks the driver for quick delivery
 * and reads back what took effect. RequestLowLatency collects the outcome in a LatencySetup, from
 * which SlowRepliesNote decides whether the operator needs telling. Refused settings raise no
 * error; they only show in that result.
 */
#include "platform/usb_serial_latency.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/number_text.h"

namespace korvex {

namespace fs = std::filesystem;

std::string SysfsRoot() {
  const char* root = std::getenv("KORVEX_SYSFS_ROOT");
  // A variable set to nothing counts as unset.
  return root && root[0] ? root : "/sys";
}

std::string KernelPortName(const std::string& portPath) {
  std::error_code error;
  const fs::path resolved = fs::canonical(portPath, error);
  // A path that can't be resolved still gives its last part as the name.
  return (error ? fs::path(portPath) : resolved).filename().string();
}

std::optional<std::string> UsbSerialFolder(const std::string& portPath, const std::string& sysRoot) {
  const fs::path folder = fs::path(sysRoot) / "bus/usb-serial/devices" / KernelPortName(portPath);
  std::error_code error;
  if (!fs::is_directory(folder, error)) return std::nullopt;
  return folder.string();
}

std::optional<unsigned> ReadAttribute(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  // Reads one word, so the line end after the number never reaches ParseUnsigned.
  if (!(in >> text)) return std::nullopt;
  return ParseUnsigned(text, UINT32_MAX);
}

bool WriteAttribute(const std::string& path, unsigned value) {
  // Never made: an attribute that is not there is not this driver's.
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  const std::string text = std::to_string(value) + "\n";
  // A short write counts as a failure.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close stands first in the condition so that the descriptor is released even after a failed
  // write.
  return ::close(fd) == 0 && written;
}

namespace {

// Reads the port's settings first and changes one flag in them, since TIOCSSERIAL hands the whole
// structure back. A flag already set needs no second call.
bool SetLowLatencyFlag(int fd) {
  serial_struct serial{};
  if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) return false;
  if (serial.flags & ASYNC_LOW_LATENCY) return true;
  serial.flags |= ASYNC_LOW_LATENCY;
  return ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
}

}  // namespace

LatencySetup RequestLowLatency(int fd, const std::string& portPath, const std::string& sysRoot) {
  LatencySetup setup;
  const std::optional<std::string> folder = UsbSerialFolder(portPath, sysRoot);
  // usbSerial stays false here, so Fast() holds and no note follows.
  if (!folder) return setup;
  setup.usbSerial = true;
  setup.lowLatencyFlag = SetLowLatencyFlag(fd);

  const std::string timer = *folder + "/latency_timer";
  // The flag was set beforehand, so the timer may already read 1 and need no write. A missing
  // reading also differs from 1 and leads to an attempt; its result can be ignored because the
  // reading below decides.
  if (ReadAttribute(timer) != kLowLatencyTimerMs) WriteAttribute(timer, kLowLatencyTimerMs);
  // What the driver reports is what the bridge does: with the flag, 1 ms whatever was written.
  setup.latencyTimerMs = ReadAttribute(timer);

  // The driver lets nobody read the event character back; a write it accepted is the proof.
  const std::string eventChar = *folder + "/event_char";
  // 0x100 | 0x7F is 383, written as "383". Only when that write is refused is the attribute read,
  // in case it can be read and already holds the value.
  setup.eventChar =
      WriteAttribute(eventChar, kFrameEndEventChar) || ReadAttribute(eventChar) == kFrameEndEventChar;
  return setup;
}

std::string SlowRepliesNote(const std::string& portPath, const LatencySetup& setup) {
  // Past this line the port is USB-serial, its timer is not known to be 1 ms and the event
  // character is not confirmed.
  if (setup.Fast()) return {};
  const std::string timer =
      setup.latencyTimerMs ? std::to_string(*setup.latencyTimerMs) + " ms" : std::string("unknown");
  return portPath + ": replies will be slower: the USB-serial latency timer is " + timer +
         " and the event character is not set (both need root). Fix: install the udev rule " + kUdevRuleName +
         " (README, \"Finding the programmer\") and plug the programmer in again; "
         "korvex715car-cli doctor checks it.";
}

}  // namespace korvex
