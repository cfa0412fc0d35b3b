#include "sim/sim_arguments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "common/number_text.h"
#include "sim/chip_info_reply.h"

namespace korvex {

const char kSimUsage[] =
    "usage: korvex715car-sim [options]\n"
    "\n"
    "A simulated programmer on a pseudo-terminal. Prints the path of the serial port to open\n"
    "(1,000,000 baud, 8N2) and answers the probe and every frame until interrupted.\n"
    "\n"
    "  --link PATH              make PATH a symbolic link to the port (an existing symbolic link\n"
    "                           is replaced, anything else is left alone) and print PATH\n"
    "  --device-name NAME       name in the probe reply (default Korvex715Car, at most 63 bytes)\n"
    "  --version-char C         version character of the probe reply (default 3; 3 or higher\n"
    "                           selects the extended frame mode)\n"
    "  --trace FILE             write every decoded frame and every reply to FILE, one line\n"
    "                           each: time, > (from the host) or < (reply), the bytes in hex\n"
    "  --line-rate              pace reading and replies as a 1,000,000 baud 8N2 line would\n"
    "  --latency-timer FILE     hand replies over as a USB-serial bridge does: in packets of up\n"
    "                           to 62 bytes, the last one when the latency timer runs out; FILE\n"
    "                           holds the timer in ms (16 when missing), read before each reply\n"
    "  --event-char FILE        the bridge's event character, read the same way: a value with\n"
    "                           bit 8 set (0x17F) hands a packet over as soon as that byte comes\n"
    "\n"
    "The chip (sized from the frames; a frame naming another chip puts a fresh one in):\n"
    "  --erased                 a fresh chip is erased (the default)\n"
    "  --fill-random SEED       a fresh chip holds pseudo-random bytes drawn from SEED, so it is\n"
    "                           not blank\n"
    "  --state FILE             keep the chip in FILE between runs: read at start when it exists,\n"
    "                           written (atomically) when the line is idle and at exit\n"
    "  --chip-name NAME         name in the chip's signature (default D70F + type code + index;\n"
    "                           printable ASCII, at most 17 characters, 10 on V850E2 chips)\n"
    "  --security BYTE          security byte of a fresh chip (default 0xFF: nothing prohibited)\n"
    "  --ocd-id HEX             OCD-ID of a fresh chip, 24 hex digits (default all FF)\n"
    "  --option-bytes HEX       option bytes 1 to 4 of a fresh chip, 8 hex digits (default all FF)\n"
    "  --dump DIR               write the downloaded configuration, main flash and data flash to\n"
    "                           DIR/configuration.bin, main_flash.bin and data_flash.bin as each\n"
    "                           arrives complete\n"
    "\n"
    "Faults (requests are the probe and every whole frame, counted from 1):\n"
    "  --silent-after N         answer only the first N requests\n"
    "  --corrupt-reply K        break the line check of the reply to request K\n"
    "  --error-code CMD:ARG=CODE  answer frames with command byte CMD and argument ARG (* for any)\n"
    "                           with result CODE; may be repeated\n"
    "  --hangup-after N         after answering request N close the port and remove the link\n"
    "  --noise                  send a burst of junk bytes before every reply\n"
    "  --duplicate-reply K      send the reply to request K again, ahead of the next reply\n"
    "  --delay-reply K:MS       answer request K after MS milliseconds; later replies follow it\n"
    "  --short-reply K:N        answer request K with only the first N bytes of its reply,\n"
    "                           framed and checked as a whole reply\n"
    "\n"
    "Numbers are decimal, or hexadecimal behind 0x or $.\n"
    "  --help, -h               show this text\n"
    "  --version, -V            show the version\n";

namespace {

std::optional<ErrorCodeFault> ParseErrorCode(std::string_view text) {
  const size_t colon = text.find(':'), equals = text.find('=');
  if (colon == std::string_view::npos || equals == std::string_view::npos || equals < colon)
    return std::nullopt;
  const auto command = ParseUnsigned(text.substr(0, colon), 0xFF);
  const std::string_view argument = text.substr(colon + 1, equals - colon - 1);
  const auto code = ParseUnsigned(text.substr(equals + 1), 0xFF);
  if (!command || !code) return std::nullopt;
  ErrorCodeFault fault{static_cast<uint8_t>(*command), std::nullopt, static_cast<uint8_t>(*code)};
  if (argument != "*") {
    const auto value = ParseUnsigned(argument, 0xFFFF);
    if (!value) return std::nullopt;
    fault.argument = static_cast<uint16_t>(*value);
  }
  return fault;
}

// "K:V", two numbers; K counts requests from 1.
std::optional<std::pair<uint32_t, uint32_t>> ParseRequestPair(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto request = ParseUnsigned(text.substr(0, colon), UINT32_MAX);
  const auto value = ParseUnsigned(text.substr(colon + 1), UINT32_MAX);
  if (!request || *request == 0 || !value) return std::nullopt;
  return std::pair{static_cast<uint32_t>(*request), static_cast<uint32_t>(*value)};
}

template <size_t N>
bool ParseHexBytes(std::string_view text, std::array<uint8_t, N>& out) {
  if (text.size() != 2 * N) return false;
  std::array<uint8_t, N> bytes{};
  for (size_t i = 0; i < N; ++i) {
    const auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
    if (error != std::errc() || end != text.data() + 2 * i + 2) return false;
  }
  out = bytes;
  return true;
}

bool PrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

std::string ParseSimArguments(int argc, const char* const* argv, SimArguments& out) {
  bool erased = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    std::optional<std::string_view> inlineValue;
    if (const size_t equals = option.find('=');
        option.starts_with("--") && equals != std::string_view::npos) {
      inlineValue = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    const auto flag = [&]() { return !inlineValue; };
    const auto value = [&]() -> std::optional<std::string_view> {
      if (inlineValue) return inlineValue;
      if (i + 1 < argc) return std::string_view(argv[++i]);
      return std::nullopt;
    };
    const auto count = [&](std::optional<uint32_t>& field) {
      const auto text = value();
      field = text ? ParseUnsigned(*text, UINT32_MAX) : std::nullopt;
      return field.has_value();
    };
    // A file or directory name: any text but an empty one.
    const auto path = [&](std::string& field) {
      const auto text = value();
      if (!text || text->empty()) return false;
      field = *text;
      return true;
    };
    const std::string bad = "invalid value for " + std::string(option);

    if ((option == "--help" || option == "-h") && flag()) {
      out.help = true;
    } else if ((option == "--version" || option == "-V") && flag()) {
      out.version = true;
    } else if (option == "--line-rate" && flag()) {
      out.lineRate = true;
    } else if (option == "--noise" && flag()) {
      out.firmware.noise = true;
    } else if (option == "--link") {
      if (!path(out.link)) return bad;
    } else if (option == "--latency-timer") {
      if (!path(out.latencyTimerPath)) return bad;
    } else if (option == "--event-char") {
      if (!path(out.eventCharPath)) return bad;
    } else if (option == "--trace") {
      if (!path(out.tracePath)) return bad;
    } else if (option == "--device-name") {
      const auto text = value();
      if (!text || text->empty() || text->size() > kProbeReplyLength - kDeviceNameAt - 1) return bad;
      out.firmware.deviceName = *text;
    } else if (option == "--version-char") {
      const auto text = value();
      if (!text || text->size() != 1) return bad;
      out.firmware.versionChar = (*text)[0];
    } else if (option == "--silent-after") {
      if (!count(out.firmware.silentAfter)) return bad;
    } else if (option == "--corrupt-reply") {
      if (!count(out.firmware.corruptReply) || *out.firmware.corruptReply == 0) return bad;
    } else if (option == "--hangup-after") {
      if (!count(out.firmware.hangupAfter)) return bad;
    } else if (option == "--duplicate-reply") {
      if (!count(out.firmware.duplicateReply) || *out.firmware.duplicateReply == 0) return bad;
    } else if (option == "--delay-reply" || option == "--short-reply") {
      const auto text = value();
      const auto pair = text ? ParseRequestPair(*text) : std::nullopt;
      if (!pair) return bad + (option == "--delay-reply" ? " (expected K:MS)" : " (expected K:N)");
      if (option == "--delay-reply")
        out.firmware.delayReply = ReplyDelayFault{pair->first, pair->second};
      else
        out.firmware.shortReply = ShortReplyFault{pair->first, pair->second};
    } else if (option == "--error-code") {
      const auto text = value();
      const auto fault = text ? ParseErrorCode(*text) : std::nullopt;
      if (!fault) return bad + " (expected CMD:ARG=CODE)";
      out.firmware.errorCodes.push_back(*fault);
    } else if (option == "--erased" && flag()) {
      erased = true;
    } else if (option == "--fill-random") {
      const auto text = value();
      const auto seed = text ? ParseUnsigned(*text, UINT32_MAX) : std::nullopt;
      if (!seed) return bad;
      out.firmware.freshChip.fillSeed = *seed;
    } else if (option == "--state") {
      if (!path(out.statePath)) return bad;
    } else if (option == "--dump") {
      if (!path(out.firmware.dumpDirectory)) return bad;
    } else if (option == "--chip-name") {
      const auto text = value();
      if (!text || text->empty() || text->size() > sim::kV850NameRoom || !PrintableAscii(*text)) return bad;
      out.firmware.freshChip.name = *text;
    } else if (option == "--security") {
      const auto text = value();
      const auto byte = text ? ParseUnsigned(*text, 0xFF) : std::nullopt;
      if (!byte) return bad;
      out.firmware.freshChip.security = static_cast<uint8_t>(*byte);
    } else if (option == "--ocd-id") {
      const auto text = value();
      if (!text || !ParseHexBytes(*text, out.firmware.freshChip.ocdId))
        return bad + " (expected 24 hex digits)";
    } else if (option == "--option-bytes") {
      const auto text = value();
      if (!text || !ParseHexBytes(*text, out.firmware.freshChip.optionBytes))
        return bad + " (expected 8 hex digits)";
    } else {
      return "unknown option " + std::string(argv[i]);
    }
  }
  if (erased && out.firmware.freshChip.fillSeed) return "--erased and --fill-random exclude each other";
  return {};
}

}  // namespace korvex
