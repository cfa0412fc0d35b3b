#pragma once
// The frame trace that the simulator and the command line both write, so a trace taken in the
// field can be laid beside one from the simulator: one line per frame, the time, the direction
// and the frame's bytes (before encoding, the probe as it is sent) in hex:
//   2026-12-31T10:36:15.412Z > C0A3A535C0
//   2026-12-31T10:36:15.413Z < 2000...
// ">" is a frame the host sent the programmer, "<" a reply of the programmer.
#include <cstdint>
#include <span>
#include <string>

namespace korvex {

enum class TraceDirection : char { ToProgrammer = '>', ToHost = '<' };

// The line, with its line feed, stamped with the time now.
std::string FrameTraceLine(TraceDirection direction, std::span<const uint8_t> bytes);

}  // namespace korvex
