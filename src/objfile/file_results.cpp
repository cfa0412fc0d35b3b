#include "objfile/file_results.h"

#include <array>
#include <cstdio>

namespace korvex {

namespace {

struct FaultText {
  ReadFault fault;
  const char* text;  // %u: the line
};

constexpr std::array<FaultText, 11> kReadFaultTexts = {{
    {ReadFault::CannotOpen, "无法打开文件"},
    {ReadFault::ReadFailed, "读取文件失败"},
    {ReadFault::EmptyFile, "文件为空"},
    {ReadFault::LineTooLong, "第%u行过长"},
    {ReadFault::BadRecordStart, "第%u行不是有效的记录"},
    {ReadFault::BadDigit, "第%u行有无效的十六进制字符"},
    {ReadFault::BadRecordLength, "第%u行记录长度错误"},
    {ReadFault::BadChecksum, "第%u行校验和错误"},
    {ReadFault::UnknownRecordType, "第%u行记录类型无效"},
    {ReadFault::BadRecordCount, "第%u行记录计数不符"},
    {ReadFault::MissingEndRecord, "文件在第%u行后中断，缺少结束记录"},
}};

}  // namespace

std::string ReadFaultText(const ReadResult& result) {
  for (const FaultText& entry : kReadFaultTexts) {
    if (entry.fault != result.fault) continue;
    char text[128];
    std::snprintf(text, sizeof text, entry.text, static_cast<unsigned>(result.line));
    return text;
  }
  return {};
}

std::string WriteFaultText(const WriteResult& result) {
  std::string text;
  switch (result.fault) {
    case WriteFault::CannotCreate:
      text = "无法创建文件";
      break;
    case WriteFault::WriteFailed:
      text = "写入文件失败";
      break;
    case WriteFault::None:
      return {};
  }
  return result.reason.empty() ? text : text + "：" + result.reason;
}

}  // namespace korvex
