#pragma once
// The texts of the programmer's failing result codes.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvex {

struct ResultTextEntry {
  uint8_t code;
  std::string_view text;
};

// Shown exactly as the operators know them, full- and half-width exclamation marks mixed.
inline constexpr ResultTextEntry kResultTexts[] = {
    {0x04, "命令不支持!"},           {0x05, "无效的参数或数据!"},     {0x0F, "数据校验错误!"},
    {0x10, "芯片被保护!"},           {0x13, "芯片被保护或没有芯片!"}, {0x15, "命令执行失败!"},
    {0x1B, "芯片不为空!"},           {0x1C, "数据编程错误!"},         {0x1D, "擦除芯片错误!"},
    {0x23, "数据包校验错误！"},      {0x25, "命令不正确或不认识!"},   {0x2A, "数据包错误！"},
    {0x2C, "Flash Memory错误！"},    {0x31, "数据编程校验错误!"},     {0x34, "芯片校验和不正确！"},
    {0x36, "芯片型号错误或不存在!"}, {0x38, "芯片型号与厂家不匹配!"}, {0x3B, "写Security Data错误!"},
    {0x40, "命令执行超时!"},         {0x45, "命令执行错误!"},         {0x47, "写序列好数据错误"},
    {0x60, "编程接口错误!"},         {0x6A, "ID 检查错误或不匹配!"},  {0xE0, "USB设备通讯错误！"},
    {0xE6, "USB设备接收超时！"},
};

// The code's text; a code not in the table gives "操作失败！错误代码: 0" and the code in decimal.
std::string ResultText(uint8_t code);

}  // namespace korvex
