#pragma once
// The object-file library: readers that fill an image from a file, writers that store an image
// range in a file, and the two 16-bit checksums. Named as the window calls them.
//
// Readers
//   - A data byte goes to destination offset (address - base) modulo 2^32; the readers without
//     a base use base 0. Bytes whose offset falls outside the destination are skipped and
//     counted; no other destination byte is touched.
//   - start / end receive the lowest and highest address of the bytes stored, as addresses
//     (base + offset). With no byte stored they become 0 and -1, an empty range. A read that
//     fails leaves them as they were.
//   - The binary reader stores the file from destination offset 0 and sets only the end, to
//     the offset of the last byte stored. An empty file is a fault.
//   - Intel HEX: data (00), end of file (01), extended segment address (02), extended linear
//     address (04); start address records (03, 05) are accepted and ignored. Reading stops at
//     the end-of-file record, which must be there.
//   - Motorola S-records: S0 header, S1/S2/S3 data, S5/S6 record counts (checked against the
//     data records before them), S7/S8/S9 ends. Reading stops at the end record; a file without
//     one must end with a count record.
//   - Hex digits in either case; lines end in LF or CR LF; blank lines are allowed.
//   - A fault ends the read at once and names its line; bytes stored before it stay stored.
//
// Writers write buffer[first..last]; the HEX and S-record writers give each byte its offset as
// address, plus a base where one is given (addresses past 2^32 wrap).
//   - HEX: 16 data bytes a record, never across a 64 KiB boundary, an extended linear address
//     record wherever the upper 16 address bits change.
//   - S-records: S1, S2 or S3 by the highest address, 16 data bytes a record, then the S5 or
//     S6 count and the matching end record.
//   - Both end lines with CR LF and use upper-case digits.
//
// Checksums over buffer[first..last] (an empty range, last < first, gives 0; indexes past the
// buffer are not read):
//   - GetBinaryCheckSum: the sum of the bytes, modulo 2^16.
//   - GetNecCheckSum: 0 minus the sum of the range's 16-bit little-endian words, modulo 2^16.
//     Words are paired from `first`; an odd last byte counts as a word with high byte 0. Unlike
//     the plain sum it changes when two neighbouring bytes are swapped.
#include <cstdint>
#include <span>
#include <string>

#include "objfile/file_results.h"

namespace korvex {

ReadResult DoOpenFile_BIN_Routine(const std::string& fileName, std::span<uint8_t> destination, int32_t& end);
ReadResult DoOpenFile_HEX_Routine(const std::string& fileName, std::span<uint8_t> destination, int32_t& start,
                                  int32_t& end);
ReadResult DoOpenFile_S19_Routine(const std::string& fileName, std::span<uint8_t> destination, int32_t& start,
                                  int32_t& end);
ReadResult DoOpenFile_HEX32_Routine(const std::string& fileName, uint32_t base,
                                    std::span<uint8_t> destination, int32_t& start, int32_t& end);
ReadResult DoOpenFile_SXx_Routine(const std::string& fileName, uint32_t base, std::span<uint8_t> destination,
                                  int32_t& start, int32_t& end);

uint16_t GetBinaryCheckSum(std::span<const uint8_t> buffer, uint32_t first, uint32_t last);
uint16_t GetNecCheckSum(std::span<const uint8_t> buffer, uint32_t first, uint32_t last);

WriteResult DoSaveToBinaryFile(const std::string& fileName, std::span<const uint8_t> buffer, uint32_t first,
                               uint32_t last);
// `base`: the address of buffer offset 0 (the window's saves use 0: offset = address).
WriteResult SavBinaryToHexFileRT(const std::string& fileName, std::span<const uint8_t> buffer, uint32_t first,
                                 uint32_t last, uint32_t base = 0);
WriteResult SaveBinaryToMotFileRT(const std::string& fileName, std::span<const uint8_t> buffer,
                                  uint32_t first, uint32_t last, uint32_t base = 0);

}  // namespace korvex
