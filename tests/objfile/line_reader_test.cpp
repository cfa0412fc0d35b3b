// The two ways to read a text file's lines, whole in memory and in pieces from a stream, give
// the same lines, line numbers and faults, also where lines straddle the pieces.
#include "objfile/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace korvex::objfile {
namespace {

struct Outcome {
  std::vector<std::string> lines;
  uint32_t lastLine = 0;
  ReadFault fault = ReadFault::None;
  bool sawAnyByte = false;
};

Outcome ReadAll(LineReader& reader) {
  Outcome outcome;
  std::string_view line;
  while (reader.Next(line)) outcome.lines.emplace_back(line);
  outcome.lastLine = reader.LineNumber();
  outcome.fault = reader.Fault();
  outcome.sawAnyByte = reader.SawAnyByte();
  return outcome;
}

Outcome FromMemory(const std::string& text) {
  LineReader reader{std::string_view(text)};
  return ReadAll(reader);
}

Outcome FromStream(std::string text) {
  std::FILE* file = fmemopen(text.data(), text.size(), "rb");
  if (text.empty()) file = std::tmpfile();  // fmemopen refuses a size of 0
  LineReader reader(file);
  Outcome outcome = ReadAll(reader);
  std::fclose(file);
  return outcome;
}

std::string ManyLines() {
  std::string text;
  for (int i = 0; i < 5000; ++i) {
    text += std::string(static_cast<size_t>(i * 37 % 91), static_cast<char>('A' + i % 26));
    text += i % 3 == 0 ? "\r\n" : i % 7 == 0 ? " \t\n" : "\n";
    if (i % 11 == 0) text += "\n";
  }
  return text + "last line without its end";
}

TEST(LineReader, MemoryAndStreamReadTheSame) {
  const std::string cases[] = {
      "",          "\n",
      "one",       "one\r\ntwo\n\nthree  \r\n",
      ManyLines(), std::string(LineReader::kMaxLine - 1, 'x') + "\n" + std::string(10, 'y'),
  };
  for (const std::string& text : cases) {
    const Outcome memory = FromMemory(text);
    const Outcome stream = FromStream(text);
    EXPECT_EQ(memory.lines, stream.lines) << text.size();
    EXPECT_EQ(memory.lastLine, stream.lastLine) << text.size();
    EXPECT_EQ(memory.fault, ReadFault::None);
    EXPECT_EQ(stream.fault, ReadFault::None);
    EXPECT_EQ(memory.sawAnyByte, !text.empty());
    EXPECT_EQ(stream.sawAnyByte, !text.empty());
  }
  const Outcome many = FromMemory(ManyLines());
  EXPECT_EQ(many.lines.back(), "last line without its end");
  EXPECT_EQ(many.lines[4], std::string(3 * 37 % 91, 'D')) << "a CR is not part of the line";
  EXPECT_EQ(many.lines[8], std::string(7 * 37 % 91, 'H')) << "nor are trailing blanks";
}

TEST(LineReader, TooLongLineInBothModes) {
  const std::string text = "short\n" + std::string(LineReader::kMaxLine, 'x') + "\nmore\n";
  for (const Outcome& outcome : {FromMemory(text), FromStream(text)}) {
    EXPECT_EQ(outcome.fault, ReadFault::LineTooLong);
    EXPECT_EQ(outcome.lastLine, 2u);
    EXPECT_EQ(outcome.lines, std::vector<std::string>{"short"});
  }
}

}  // namespace
}  // namespace korvex::objfile
