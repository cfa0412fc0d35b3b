// The parts of the records store that need no database: the hash, the filter texts and the
// server's URL.
#include <gtest/gtest.h>

#include "record_samples.h"
#include "records/postgres_location.h"
#include "records/record_filter.h"
#include "records/record_hash.h"

namespace korvex {
namespace {

// The loop walks kRecordFields, so a field added to that table is covered without touching this
// test.
TEST(RecordHash, EveryFieldButTheHashItselfChangesIt) {
  const ProductionRecord record = testing::SampleRecord("auto", 3);
  const std::string hash = RecordHash(record);
  EXPECT_EQ(hash.size(), 64u);
  for (const RecordField& field : kRecordFields) {
    // Each round starts from a fresh copy with one field changed, so a failure names the field the
    // hash overlooks.
    ProductionRecord changed = record;
    if (field.kind == FieldKind::Text)
      changed.*field.text += "x";
    else
      changed.*field.number = (changed.*field.number).value_or(0) + 1;
    // The stored hash cannot be part of its own input: the value computed for a record must stay
    // the same once it is saved in it.
    if (field.text == &ProductionRecord::hash)
      EXPECT_EQ(RecordHash(changed), hash);
    else
      EXPECT_NE(RecordHash(changed), hash) << field.name;
  }
  // A value moved from one field into the next is another record.
  ProductionRecord moved = record;
  // Both records hold the same characters in the same order, "/srv/line3/app.hex0x1A2B3C4D", and
  // differ just in where one field ends. A hash over bare joined values would not tell them apart.
  moved.main_file = record.main_file + record.main_crc32;
  moved.main_crc32.clear();
  EXPECT_NE(RecordHash(moved), hash);
  ProductionRecord unused = record;
  // A number that was not recorded and a recorded 0 are different facts, so they must hash
  // differently.
  unused.quantity_count.reset();
  ProductionRecord zero = record;
  zero.quantity_count = 0;
  EXPECT_NE(RecordHash(unused), RecordHash(zero));
}

TEST(RecordFilter, TimeBoundsAndCrcTexts) {
  // A bound may stop after a whole part of the timestamp, such as the day or the hour. "2026-12-3"
  // stops inside the day, a blank cannot replace the T, and nothing may follow the Z.
  const struct {
    const char* text;
    bool isTime;
  } kTimes[] = {
      {"2026-12-31", true},
      {"2026-12-31T09", true},
      {"2026-12-31T09:30:00.123Z", true},
      {"2026-12-3", false},
      {"2026/12/31", false},
      {"2026-12-31 09:30", false},
      {"2026-12-31T09:30:00.123Z0", false},
      {"yesterday", false},
  };
  for (const auto& test : kTimes) EXPECT_EQ(TimeBound(test.text).has_value(), test.isTime) << test.text;

  // One to eight hex digits, with or without 0x in either case, become the spelling stored in
  // records: "ff" is padded to 0x000000FF. A bare "0x" has no digits and "123456789" has nine, so
  // both are refused.
  const struct {
    const char* text;
    const char* crc;  // nullptr: refused
  } kCrcs[] = {
      {"1a2b3c4d", "0x1A2B3C4D"},
      {"0x1A2B3C4D", "0x1A2B3C4D"},
      {"0XbadF00d", "0x0BADF00D"},
      {"ff", "0x000000FF"},
      {"0x", nullptr},
      {"123456789", nullptr},
      {"12g4", nullptr},
      {"", nullptr},
  };
  for (const auto& test : kCrcs) {
    const auto crc = FileCrcText(test.text);
    if (test.crc)
      EXPECT_EQ(crc, std::optional<std::string>(test.crc)) << test.text;
    else
      EXPECT_FALSE(crc) << test.text;
  }
}

TEST(PostgresLocation, UrlsAsLibpqTakesThemWithThePasswordNeverShown) {
  // Port 0 means the URL named none. connect_timeout=3 is added unless the URL sets its own, as
  // the second case does with 10. The display text drops the password, and a socket folder moves
  // to ?host= there even when it was written percent-encoded as the host.
  const struct {
    const char* url;
    const char* host;
    int port;
    const char* database;
    const char* user;
    const char* password;
    const char* options;
    const char* display;
  } kCases[] = {
      {"postgresql://line@db.plant:5433/records", "db.plant", 5433, "records", "line", "",
       "connect_timeout=3", "postgresql://line@db.plant:5433/records"},
      {"postgres://line:s%40cret@db/records?sslmode=require&connect_timeout=10", "db", 0, "records", "line",
       "s@cret", "sslmode=require;connect_timeout=10", "postgresql://line@db/records"},
      {"postgresql:///records?host=/run/postgresql&user=qa", "/run/postgresql", 0, "records", "qa", "",
       "connect_timeout=3", "postgresql://qa@/records?host=/run/postgresql"},
      {"postgresql://%2Ftmp%2Fpg/line3", "/tmp/pg", 0, "line3", "", "", "connect_timeout=3",
       "postgresql:///line3?host=/tmp/pg"},
  };
  for (const auto& test : kCases) {
    std::string error;
    const auto location = ParsePostgresUrl(test.url, error);
    ASSERT_TRUE(location) << test.url << ": " << error;
    EXPECT_EQ(location->host, test.host) << test.url;
    EXPECT_EQ(location->port, test.port) << test.url;
    EXPECT_EQ(location->database, test.database) << test.url;
    EXPECT_EQ(location->user, test.user) << test.url;
    EXPECT_EQ(location->password, test.password) << test.url;
    EXPECT_EQ(location->options, test.options) << test.url;
    EXPECT_EQ(location->display, test.display) << test.url;
  }
  // Four separate reasons to refuse: another scheme, a port above 65535, a semicolon, which is
  // what separates the entries of the options text, and a percent sign without two hex digits.
  for (const char* bad : {"mysql://db/records", "postgresql://db:99999/records", "postgresql://db/x?a=1;b=2",
                          "postgresql://us%zzer@db/records"}) {
    std::string error;
    EXPECT_FALSE(ParsePostgresUrl(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace korvex
