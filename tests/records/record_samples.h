#pragma once
// Records as the workbench fills them, for the store tests.
#include <cstdio>
#include <string>

#include "common/production_record.h"

namespace korvex::testing {

// Every device operation that reaches the programmer, by its command name.
inline constexpr const char* kOperations[] = {
    "auto",       "blank",     "erase",    "program",      "verify",     "read",
    "checksum",   "info",      "download", "write-option", "df-blank",   "df-erase",
    "df-program", "df-verify", "df-read",  "e2-erase",     "e2-program", "e2-read",
};

// A successful run of `operation` on station line3-a, `minute` minutes into 2026-12-31 unless
// another start is given.
inline ProductionRecord SampleRecord(const std::string& operation, int minute,
                                     const std::string& startedAt = "") {
  ProductionRecord r;
  char time[64];
  std::snprintf(time, sizeof time, "2026-12-31T%02d:%02d:00.000Z", 8 + minute / 60, minute % 60);
  r.started_at = startedAt.empty() ? time : startedAt;
  r.duration_ms = 1200 + minute;
  r.station = "line3-a";
  r.program_version = "3.5";
  r.port = "/dev/ttyUSB0";
  r.device = "Korvex715Car";
  r.frame_mode = "standard";
  r.chip = "uPD70F3746x";
  r.family = "V850";
  r.operation = operation;
  r.main_file = "/srv/line3/app.hex";
  r.main_size = 262144;
  r.main_crc32 = "0x1A2B3C4D";
  r.main_sum = "0x7F00";
  r.main_chip_sum = "0x7F00";
  r.main_chip_special_sum = "0x80FF";
  r.main_chip_crc = "0x5E6F7081";
  if (operation.starts_with("df-") || operation == "download") {
    r.data_flash_file = "/srv/line3/data.hex";
    r.data_flash_size = 32768;
    r.data_flash_crc = "0x00C0FFEE";
    r.data_flash_sum = "0x1234";
  }
  if (operation == "checksum") r.read_main_sum = "0x7F00";
  r.serial_number = "0x00001000";
  r.quantity_count = 17;
  r.result = "ok";
  r.result_code = 0;
  r.bytes_sent = 270000;
  r.bytes_received = 4096;
  return r;
}

}  // namespace korvex::testing
