#pragma once
// Why a connect found no programmer, as one line for the operator. The window logs it, the
// command line prints it: both read the same text from the link.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvex {

// The probe's answer is awaited this many ticks (10 ms each) before the connect gives up: the
// programmer answers within milliseconds, two seconds cover a slow USB enumeration right after
// plugging in.
inline constexpr int kProbeWaitTicks = 200;

// No port was listed; `leftOut` names each candidate the scan left out and why.
std::string NoPortReason(const std::vector<std::string>& leftOut);
// The port did not open; `why` is the line's reason, empty when it gave none.
std::string OpenFailedReason(const std::string& port, const std::string& why);
std::string NoAnswerReason(const std::string& port);
// A probe reply that names neither programmer: the name it carries, from `name` (the reply's
// zero-padded name area), with bytes that are not printable ASCII shown as \xNN.
std::string OtherDeviceReason(const std::string& port, const uint8_t* name, size_t length);
std::string LostWhileProbingReason(const std::string& port);

}  // namespace korvex
