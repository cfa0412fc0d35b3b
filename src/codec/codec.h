#pragma once
// The packet codec library: the line coding of frames between the PC and the programmer.
//
// Wire format (the same in both directions):
//
//   0x7E  escaped( raw bytes , check )  0x7F
//
//   - 0x7E (kFrameStart) opens a frame and 0x7F (kFrameEnd) closes it. Neither ever occurs
//     inside a frame: the bytes 0x7D, 0x7E and 0x7F of the body are sent as 0x7D followed by
//     the byte XOR 0x20 (0x5D, 0x5E, 0x5F). A receiver therefore finds the frame boundaries
//     whatever the chunking; bytes before a start byte are line noise and are skipped, and a
//     start byte inside a frame abandons the cut frame and opens a new one.
//   - check: CRC-32 (IEEE 802.3: reflected, polynomial 0xEDB88320, initial value and final
//     XOR 0xFFFFFFFF) of the raw bytes, four bytes little-endian after them.
//   - The raw probe 0xC0 0xA3 0xA5 0x35 0xC0 contains none of 0x7D, 0x7E, 0x7F, so it is never
//     (a prefix of) an encoded frame: the programmer matches it only between frames.
//
// Decoding: 0 for a good frame, 35 when the check fails, 42 for a malformed frame (an escape
// byte followed by anything but 0x5D/0x5E/0x5F or by the end byte, fewer than four body bytes,
// more than kMaxRawLength raw bytes) and when the buffer holds no whole frame.
//
// Decoded reply layout (programmer -> PC):
//   byte 0      the command byte the reply answers; kIdentificationReply in the probe reply
//   byte 1      the result code: 0 and 6 success, 21 not blank, anything else an error code
//   bytes 2..7  0
//   bytes 8..   data: 4096 bytes for the read commands (8..4103), the chip information
//               (8..38), the checksums (8..15)
//   probe reply: kProbeReplyLength bytes; byte 19 the version character ('3' or higher:
//               extended frame mode); the device name, zero-padded, at kDeviceNameAt..87.
#include <cstddef>
#include <cstdint>

namespace korvex {

inline constexpr uint8_t kFrameStart = 0x7E;
inline constexpr uint8_t kFrameEnd = 0x7F;
inline constexpr uint8_t kFrameEscape = 0x7D;
inline constexpr uint8_t kEscapeXor = 0x20;
inline constexpr size_t kLineCheckLength = 4;  // CRC-32

// The host's transmit, receive and frame buffers.
inline constexpr size_t kCodecBufferSize = 16384;
// Worst case every byte escaped, plus start and end bytes.
constexpr size_t EncodedLengthBound(size_t rawLength) { return 2 * (rawLength + kLineCheckLength) + 2; }
// The longest raw frame whose worst-case encoding still fits a 16,384-byte buffer.
inline constexpr size_t kMaxRawLength = (kCodecBufferSize - 2) / 2 - kLineCheckLength;  // 8187
static_assert(EncodedLengthBound(kMaxRawLength) <= kCodecBufferSize);
static_assert(EncodedLengthBound(4202) <= kCodecBufferSize, "the largest programming frame must fit");

// Reply layout.
inline constexpr uint8_t kIdentificationReply = 5;
inline constexpr size_t kReplyResultAt = 1;
inline constexpr size_t kReplyHeaderLength = 8;
inline constexpr size_t kDeviceNameAt = 24;
inline constexpr size_t kProbeReplyLength = 88;
inline constexpr size_t kDeviceNameArea = 256;  // the expected name handed to KorvexCheckDeviceID

// Result codes.
inline constexpr int kResultOk = 0;
inline constexpr int kResultDone = 6;  // also success
inline constexpr int kResultNotBlank = 21;
inline constexpr int kResultBadCheck = 35;
inline constexpr int kResultMalformed = 42;

// Encodes raw[0..rawLength) into out, which must hold EncodedLengthBound(rawLength) bytes.
// Returns the encoded length; 0 when rawLength exceeds kMaxRawLength (nothing is written).
uint16_t KorvexEnCodeTxBuffer(const uint8_t* raw, uint8_t* out, uint16_t rawLength);

// Non-zero when rx[0..count) holds one whole frame (good or not: decoding tells which).
int CheckOnePacketIsReceivedRT(const uint8_t* rx, uint16_t count);

// Decodes the first whole frame of rx[0..count) into frame (kCodecBufferSize bytes) from byte 0
// and stores its length. 0 ok, 35 check failed, 42 malformed or no whole frame.
int GetAndDecodePacketFromBuffer(const uint8_t* rx, uint8_t* frame, uint16_t* decodedLength, uint16_t count);

// 0 when the decoded reply is of that kind and names the device: name256 is a 256-byte area,
// the name followed by zero bytes; the reply's name must equal it and end with a zero before
// byte kProbeReplyLength. An empty expected name names no device.
int KorvexCheckDeviceID(const uint8_t* frame, const uint8_t* name256, int kind);

// The reply's result code; 42 when the reply is shorter than its 8-byte header.
int KorvexCheckReturnPacketValid(const uint8_t* frame, uint16_t decodedLength);

}  // namespace korvex
