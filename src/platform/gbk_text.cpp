#include "platform/gbk_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace korvex {

namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a byte that starts none).
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// Converts `in` from `from` to `to`; at a sequence the conversion cannot take, appends
// `replacement` and skips `skip(byte)` input bytes.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view replacement,
                    size_t (*skip)(unsigned char)) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  char buffer[4096];
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr);
    if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL (cut off at the end): replace the sequence and go on after it.
    out.append(replacement);
    const size_t n = std::min(skip(static_cast<unsigned char>(*inPtr)), inLeft);
    inPtr += n;
    inLeft -= n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

size_t SkipUtf8(unsigned char lead) { return Utf8Length(lead); }
size_t SkipOne(unsigned char) { return 1; }

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8, "?", SkipUtf8); }

std::string GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", SkipOne); }

bool FitsGbk(std::string_view utf8) { return GbkToUtf8(Utf8ToGbk(utf8)) == utf8; }

}  // namespace korvex
