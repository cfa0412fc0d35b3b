/*
 * The tests give PlanRetry the records of a gang run, the panel's slots in order and the serial
 * settings, and check which positions are run again and with which numbers. An empty return means
 * the retry plan was filled in; any other text is the reason for refusing the run.
 */
#include "gang/retry_plan.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Sets only the fields the tests vary, under one shared gang id; without a serial argument the
// number stays empty, as in a run with serial numbers off.
ProductionRecord Record(std::string slot, std::string result, std::string serial = {}) {
  ProductionRecord r;
  r.gang_id = "g";
  r.slot = std::move(slot);
  r.result = std::move(result);
  r.serial_number = std::move(serial);
  return r;
}

const std::vector<std::string> kPanel = {"a", "b", "c", "d"};

TEST(RetryPlan, SlotsWithoutASuccessAreRetriedWithTheirOwnNumbers) {
  // The numbers come from the records, not from 0x5000 here. Slot b is position 1 with 0x1003, so
  // with increment 3 position 0 had 0x1000, c gets 0x1006, and the next panel starts at 0x100C.
  const SerialPlan plan{true, false, 0x5000, 3};  // the project has moved on since
  // Slot b failed, then failed again on a retry; c's port never opened: it has no record; d
  // failed and then succeeded on a retry.
  const std::vector<ProductionRecord> run = {
      Record("a", "ok", "0x00001000"),      Record("b", "操作超时！", "0x00001003"),
      Record("d", "hang-up", "0x00001009"), Record("b", "hang-up", "0x00001003"),
      Record("d", "ok", "0x00001009"),
  };
  RetryPlan retry;
  ASSERT_EQ(PlanRetry(run, kPanel, plan, retry), "");
  // Position 3, slot d, is left out because one of its records is ok.
  EXPECT_EQ(retry.positions, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(retry.serialNumbers,
            (std::vector<std::string>{"0x00001000", "0x00001003", "0x00001006", "0x00001009"}));
  EXPECT_EQ(retry.nextSerialNumber, "0x0000100C");

  RetryPlan noSerials;
  ASSERT_EQ(PlanRetry({Record("a", "ok"), Record("b", "failed")}, kPanel, SerialPlan{}, noSerials), "");
  EXPECT_EQ(noSerials.positions, (std::vector<size_t>{1, 2, 3}));
  EXPECT_TRUE(noSerials.serialNumbers.empty());
  EXPECT_EQ(noSerials.nextSerialNumber, "");
}

TEST(RetryPlan, EightByteNumbersKeepTheirWidth) {
  RetryPlan retry;
  // Slot a has no record, so its number is one increment of 2 below b's.
  ASSERT_EQ(PlanRetry({Record("b", "failed", "0x0000000100000002")}, {"a", "b"}, SerialPlan{true, true, 0, 2},
                      retry),
            "");
  EXPECT_EQ(retry.serialNumbers, (std::vector<std::string>{"0x0000000100000000", "0x0000000100000002"}));
}

TEST(RetryPlan, ARunThatDoesNotFitThePanelIsRefused) {
  const SerialPlan on{true, false, 0x1000, 1};
  const struct {
    const char* name;
    std::vector<ProductionRecord> run;
    SerialPlan plan;
    const char* error;
  } kCases[] = {
      {"no run", {}, {}, "no gang run"},
      {"a slot not in the panel", {Record("e", "ok")}, {}, "slot e of the last gang run is not in the panel"},
      {"serial numbers on, none recorded", {Record("a", "failed")}, on, "carry none"},
      {"serial numbers off, some recorded",
       {Record("a", "failed", "0x00001000")},
       {},
       "serial numbers are off"},
      {"an unreadable number", {Record("a", "failed", "12ab")}, on, "no readable serial number: 12ab"},
      // Another order of the slots, or another increment, than the run had.
      {"numbers out of order",
       {Record("a", "ok", "0x00001001"), Record("b", "failed", "0x00001000")},
       on,
       "do not follow the panel given with increment 1"},
  };
  for (const auto& test : kCases) {
    RetryPlan retry;
    // An accepted run would return an empty text, in which the expected part is not found, so that
    // fails too.
    EXPECT_NE(PlanRetry(test.run, kPanel, test.plan, retry).find(test.error), std::string::npos) << test.name;
  }
}

}  // namespace
}  // namespace korvex
