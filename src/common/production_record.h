#pragma once
// The production record: one per device operation that reached the programmer, filled when the
// operation ends (success, failure, timeout, hang-up or interruption alike), and the one ordered
// list of its fields that the database columns, the CSV export and the JSON result all use.
//
// Texts are UTF-8 and empty when not used; numbers are empty when not used or not known. Sums
// and CRCs are texts exactly as the information log shows them ("0x1A2B3C4D"), so a record can
// be compared with a log line by eye and by string.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvex {

struct ProductionRecord {
  std::string id;          // unique (a UUID); forwarding to the line's store is idempotent by it
  std::string started_at;  // UTC, ISO 8601 with milliseconds: 2026-12-31T09:30:00.123Z
  std::optional<int64_t> duration_ms;
  std::string station;          // the host name unless set
  std::string program_version;  // kProgramVersionLong
  std::string port;
  std::string device;      // the name the programmer answered the probe with
  std::string frame_mode;  // "standard" or "extended"
  std::string chip;
  std::string family;     // "V850" or "M16C/R32C"
  std::string operation;  // the command's name: auto, blank, erase, program, verify, read, ...

  // Each image sent: its object file, the bytes the file covers, the CRC-32 over them and the
  // sums the log shows for it.
  std::string main_file;
  std::optional<int64_t> main_size;
  std::string main_crc32;
  std::string main_sum;               // the file's additive sum
  std::string main_chip_sum;          // additive sum over the chip's range
  std::string main_chip_special_sum;  // the second sum over the chip's range
  std::string main_chip_crc;          // CRC-32 (V850) or CRC-16 (M16C/R32C) over the chip's range
  std::string data_flash_file;
  std::optional<int64_t> data_flash_size;
  std::string data_flash_crc;  // CRC-32 (V850) or CRC-16 (M16C/R32C)
  std::string data_flash_sum;
  std::string e2_file;
  std::optional<int64_t> e2_size;
  std::string e2_sum;
  // The sums the chip reported back (checksum operation), beside the file's.
  std::string read_main_sum;
  std::string read_data_flash_sum;

  std::string serial_number;  // as the serial number field shows it, when serial numbers are on
  std::optional<int64_t> quantity_count;
  std::optional<int64_t> start_block;  // block mode only
  std::optional<int64_t> end_block;
  std::string result;                  // "ok", or the text the operator was shown
  std::optional<int64_t> result_code;  // the programmer's code; empty after a timeout or hang-up
  std::optional<int64_t> bytes_sent;
  std::optional<int64_t> bytes_received;

  // Gang programming: which run, and the slot of the panel the programmer sits in, by name.
  std::string gang_id;
  std::string slot;

  // Tamper evidence, set by the journal: SHA-256 (hex) over every other field, prev_hash
  // included, which is the hash of the station's record before this one ("" for the first).
  std::string prev_hash;
  std::string hash;

  friend bool operator==(const ProductionRecord&, const ProductionRecord&) = default;
};

inline constexpr std::string_view kRecordOk = "ok";

enum class FieldKind { Text, Integer };

// One field: its snake_case name (column, CSV header, JSON key) and where it lives.
struct RecordField {
  std::string_view name;
  FieldKind kind;
  std::string ProductionRecord::*text = nullptr;               // Text
  std::optional<int64_t> ProductionRecord::*number = nullptr;  // Integer
};

namespace record_fields {
constexpr RecordField Text(std::string_view name, std::string ProductionRecord::*member) {
  return {name, FieldKind::Text, member, nullptr};
}
constexpr RecordField Integer(std::string_view name, std::optional<int64_t> ProductionRecord::*member) {
  return {name, FieldKind::Integer, nullptr, member};
}
}  // namespace record_fields

// Every field in column order.
inline constexpr RecordField kRecordFields[] = {
    record_fields::Text("id", &ProductionRecord::id),
    record_fields::Text("started_at", &ProductionRecord::started_at),
    record_fields::Integer("duration_ms", &ProductionRecord::duration_ms),
    record_fields::Text("station", &ProductionRecord::station),
    record_fields::Text("program_version", &ProductionRecord::program_version),
    record_fields::Text("port", &ProductionRecord::port),
    record_fields::Text("device", &ProductionRecord::device),
    record_fields::Text("frame_mode", &ProductionRecord::frame_mode),
    record_fields::Text("chip", &ProductionRecord::chip),
    record_fields::Text("family", &ProductionRecord::family),
    record_fields::Text("operation", &ProductionRecord::operation),
    record_fields::Text("main_file", &ProductionRecord::main_file),
    record_fields::Integer("main_size", &ProductionRecord::main_size),
    record_fields::Text("main_crc32", &ProductionRecord::main_crc32),
    record_fields::Text("main_sum", &ProductionRecord::main_sum),
    record_fields::Text("main_chip_sum", &ProductionRecord::main_chip_sum),
    record_fields::Text("main_chip_special_sum", &ProductionRecord::main_chip_special_sum),
    record_fields::Text("main_chip_crc", &ProductionRecord::main_chip_crc),
    record_fields::Text("data_flash_file", &ProductionRecord::data_flash_file),
    record_fields::Integer("data_flash_size", &ProductionRecord::data_flash_size),
    record_fields::Text("data_flash_crc", &ProductionRecord::data_flash_crc),
    record_fields::Text("data_flash_sum", &ProductionRecord::data_flash_sum),
    record_fields::Text("e2_file", &ProductionRecord::e2_file),
    record_fields::Integer("e2_size", &ProductionRecord::e2_size),
    record_fields::Text("e2_sum", &ProductionRecord::e2_sum),
    record_fields::Text("read_main_sum", &ProductionRecord::read_main_sum),
    record_fields::Text("read_data_flash_sum", &ProductionRecord::read_data_flash_sum),
    record_fields::Text("serial_number", &ProductionRecord::serial_number),
    record_fields::Integer("quantity_count", &ProductionRecord::quantity_count),
    record_fields::Integer("start_block", &ProductionRecord::start_block),
    record_fields::Integer("end_block", &ProductionRecord::end_block),
    record_fields::Text("result", &ProductionRecord::result),
    record_fields::Integer("result_code", &ProductionRecord::result_code),
    record_fields::Integer("bytes_sent", &ProductionRecord::bytes_sent),
    record_fields::Integer("bytes_received", &ProductionRecord::bytes_received),
    record_fields::Text("gang_id", &ProductionRecord::gang_id),
    record_fields::Text("slot", &ProductionRecord::slot),
    record_fields::Text("prev_hash", &ProductionRecord::prev_hash),
    record_fields::Text("hash", &ProductionRecord::hash),
};

// A field's value as plain text: the text itself, a number in decimal, "" when not used.
inline std::string FieldText(const RecordField& field, const ProductionRecord& record) {
  if (field.kind == FieldKind::Text) return record.*field.text;
  const std::optional<int64_t>& number = record.*field.number;
  return number ? std::to_string(*number) : std::string();
}

}  // namespace korvex
