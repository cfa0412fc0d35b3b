#pragma once
// One JSON object on one line, its members in the order they were added.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/json_text.h"

namespace korvex::cli {

class JsonObject {
 public:
  JsonObject& Add(std::string_view key, std::string_view text);
  JsonObject& Add(std::string_view key, const char* text) { return Add(key, std::string_view(text)); }
  JsonObject& Add(std::string_view key, const std::string& text) { return Add(key, std::string_view(text)); }
  JsonObject& Add(std::string_view key, bool value);
  JsonObject& Add(std::string_view key, int64_t value);
  JsonObject& Add(std::string_view key, int value) { return Add(key, int64_t{value}); }
  JsonObject& Add(std::string_view key, uint32_t value) { return Add(key, int64_t{value}); }
  JsonObject& Add(std::string_view key, double value);
  JsonObject& Add(std::string_view key, const JsonObject& object);
  JsonObject& Add(std::string_view key, const std::vector<std::string>& texts);
  JsonObject& Add(std::string_view key, const std::vector<JsonObject>& objects);
  JsonObject& AddNull(std::string_view key);
  // The members of `other`, after these.
  JsonObject& Add(const JsonObject& other);

  bool Contains(std::string_view key) const;
  // {"a":1,"b":"x"}
  std::string Text() const;

 private:
  JsonObject& Raw(std::string_view key, std::string value);
  std::vector<std::pair<std::string, std::string>> members_;  // key, JSON text of the value
};

}  // namespace korvex::cli
