#include "cli/json_object.h"

#include <cmath>
#include <cstdio>

namespace korvex::cli {

JsonObject& JsonObject::Raw(std::string_view key, std::string value) {
  for (auto& member : members_)
    if (member.first == key) {
      member.second = std::move(value);
      return *this;
    }
  members_.emplace_back(std::string(key), std::move(value));
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view text) {
  return Raw(key, JsonString(text));
}
JsonObject& JsonObject::Add(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
JsonObject& JsonObject::Add(std::string_view key, int64_t value) { return Raw(key, std::to_string(value)); }
JsonObject& JsonObject::AddNull(std::string_view key) { return Raw(key, "null"); }

JsonObject& JsonObject::Add(std::string_view key, double value) {
  if (!std::isfinite(value)) return AddNull(key);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return Raw(key, text);
}

JsonObject& JsonObject::Add(std::string_view key, const JsonObject& object) {
  return Raw(key, object.Text());
}

JsonObject& JsonObject::Add(std::string_view key, const std::vector<std::string>& texts) {
  std::string list = "[";
  for (size_t i = 0; i < texts.size(); ++i) list += (i ? "," : "") + JsonString(texts[i]);
  return Raw(key, list + "]");
}

JsonObject& JsonObject::Add(std::string_view key, const std::vector<JsonObject>& objects) {
  std::string list = "[";
  for (size_t i = 0; i < objects.size(); ++i) list += (i ? "," : "") + objects[i].Text();
  return Raw(key, list + "]");
}

JsonObject& JsonObject::Add(const JsonObject& other) {
  members_.insert(members_.end(), other.members_.begin(), other.members_.end());
  return *this;
}

bool JsonObject::Contains(std::string_view key) const {
  for (const auto& member : members_)
    if (member.first == key) return true;
  return false;
}

std::string JsonObject::Text() const {
  std::string text = "{";
  for (size_t i = 0; i < members_.size(); ++i)
    text += (i ? "," : "") + JsonString(members_[i].first) + ":" + members_[i].second;
  return text + "}";
}

}  // namespace korvex::cli
