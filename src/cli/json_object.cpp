#include "cli/json_object.h"

#include <cmath>
#include <cstdio>

namespace korvex::cli {

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when it is not a valid one.
size_t Utf8Length(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return 0;
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  const unsigned char second = byte(at + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;  // overlong, a surrogate, or beyond U+10FFFF
  return length;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    const size_t length = Utf8Length(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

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
