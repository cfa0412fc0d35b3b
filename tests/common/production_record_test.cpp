#include "common/production_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace korvex {
namespace {

bool IsSnakeCase(std::string_view name) {
  if (name.empty() || name.front() == '_' || name.back() == '_') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

TEST(ProductionRecord, FieldNamesAreSnakeCaseAndUnique) {
  std::set<std::string_view> names;
  for (const RecordField& field : kRecordFields) {
    EXPECT_TRUE(IsSnakeCase(field.name)) << field.name;
    EXPECT_TRUE(names.insert(field.name).second) << field.name << " is listed twice";
  }
  EXPECT_EQ(kRecordFields[0].name, "id");
}

// Each entry reaches its own member: a value written through one entry is read back through it
// and through no other.
TEST(ProductionRecord, EachFieldReachesItsOwnMember) {
  ProductionRecord record;
  int i = 0;
  for (const RecordField& field : kRecordFields) {
    ASSERT_EQ(field.kind == FieldKind::Text, field.text != nullptr) << field.name;
    ASSERT_EQ(field.kind == FieldKind::Integer, field.number != nullptr) << field.name;
    if (field.kind == FieldKind::Text)
      record.*field.text = "v" + std::to_string(i);
    else
      record.*field.number = 1000 + i;
    ++i;
  }
  i = 0;
  for (const RecordField& field : kRecordFields) {
    const std::string expected =
        field.kind == FieldKind::Text ? "v" + std::to_string(i) : std::to_string(1000 + i);
    EXPECT_EQ(FieldText(field, record), expected) << field.name;
    ++i;
  }
  EXPECT_NE(record, ProductionRecord{});
}

TEST(ProductionRecord, AnUnusedFieldReadsEmpty) {
  const ProductionRecord record;
  for (const RecordField& field : kRecordFields) EXPECT_EQ(FieldText(field, record), "") << field.name;
}

}  // namespace
}  // namespace korvex
