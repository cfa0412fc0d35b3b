#pragma once
// Files of the machine: text lines in GBK with CR LF line ends, names as the file system has
// them (UTF-8).
#include "common/interfaces.h"

namespace korvex {

class SystemFiles : public Files {
 public:
  bool Exists(const std::string& path) override;
  std::optional<int64_t> LastModified(const std::string& path) override;
  // Lines end at LF, with or without CR before it; a last line without an end still counts.
  std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) override;
  AtomicFileResult WriteTextLines(const std::string& path, const std::vector<std::string>& lines) override;
  std::string CurrentDirectory() override;
  bool CanCreateIn(const std::string& folder) override;
  std::optional<std::string> UserDataFolder() override;
  std::string ToCodePage(const std::string& utf8) override;
  bool FitsCodePage(const std::string& utf8) override;
};

}  // namespace korvex
