#include "common/json_text.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// What the CLI's events and the records' export both print: every line must parse as JSON,
// whatever bytes a file name, a log line or a stored text holds.
TEST(JsonString, EscapesWhatJsonForbidsAndReplacesBytesThatAreNotUtf8) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"a \"b\" \\ c", "\"a \\\"b\\\" \\\\ c\""},
      {"\n\r\t", "\"\\n\\r\\t\""},
      {std::string("\x01\x1F\x7F", 3), "\"\\u0001\\u001F\\u007F\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"车身.bin", "\"车身.bin\""},
      {"\xF0\x9F\x94\xA7", "\"\xF0\x9F\x94\xA7\""},                                  // four-byte sequence
      {"\xB3\xB5", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                  // GBK bytes
      {"\xE8\xBD", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                  // cut sequence
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                  // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // surrogate
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

}  // namespace
}  // namespace korvex
