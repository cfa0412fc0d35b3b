#pragma once
// The system's 8-bit code page is GBK; texts are UTF-8 in memory. Conversion happens only where
// the system writes or reads that code page.
#include <string>
#include <string_view>

namespace korvex {

// A character GBK has no code for, or a byte that is not UTF-8, becomes '?', so a log with one
// odd file name in it is still written.
std::string Utf8ToGbk(std::string_view utf8);
// A byte sequence that is not GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);
// True when `utf8` is UTF-8 of characters GBK has codes for: it goes to GBK and back unchanged.
bool FitsGbk(std::string_view utf8);

}  // namespace korvex
