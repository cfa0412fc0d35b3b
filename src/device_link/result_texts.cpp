#include "device_link/result_texts.h"

namespace korvex {

std::string ResultText(uint8_t code) {
  for (const auto& entry : kResultTexts)
    if (entry.code == code) return std::string(entry.text);
  return "操作失败！错误代码: 0" + std::to_string(code);
}

}  // namespace korvex
