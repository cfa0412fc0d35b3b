// korvex715car-cli chips: the chip catalogue with each chip's derived geometry.
#include <cstdio>
#include <string>
#include <vector>

#include "chips/catalogue.h"
#include "chips/chip_listing.h"
#include "cli/cli_command.h"

namespace {

using korvex::ChipFacts;

constexpr const char* kUsage =
    "usage: korvex715car-cli chips [--json] [NAME]\n"
    "\n"
    "Lists every chip of the catalogue, one line each: series index and name, chip index, chip\n"
    "name, family code, chip type code, flash KB, block size x block count, data flash KB, the\n"
    "data flash range stored with the default address, E2 size in bytes.\n"
    "With NAME, shows that chip only (the first entry in catalogue order when it stands twice).\n"
    "\n"
    "  --json   the same as a JSON array\n"
    "  --help   this text\n";

void Print(const std::vector<ChipFacts>& facts, bool json) {
  if (json) {
    std::fputs(korvex::ChipsJson(facts).c_str(), stdout);
    return;
  }
  for (const ChipFacts& f : facts) std::printf("%s\n", korvex::ChipLine(f).c_str());
}

int RunChips(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> names;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--json")
      json = true;
    else if (arg.starts_with("-")) {
      std::fprintf(stderr, "chips: unknown option '%s'\n%s", arg.c_str(), kUsage);
      return 2;
    } else
      names.push_back(arg);
  }
  if (names.size() > 1) {
    std::fprintf(stderr, "chips: give one chip name at most\n%s", kUsage);
    return 2;
  }

  std::vector<ChipFacts> facts;
  if (names.empty()) {
    for (const korvex::ChipLocation at : korvex::AllChips()) facts.push_back(korvex::FactsOf(at));
    Print(facts, json);
    return 0;
  }

  const std::vector<korvex::ChipLocation> found = korvex::FindChip(names[0]);
  if (found.empty()) {
    std::fprintf(stderr, "chips: no chip '%s' in the catalogue (korvex715car-cli chips lists them)\n",
                 names[0].c_str());
    return 1;
  }
  if (found.size() > 1) {
    std::string where;
    for (const korvex::ChipLocation at : found)
      where += (where.empty() ? "" : ", ") + std::string("series ") + std::to_string(at.series) + " chip " +
               std::to_string(at.index);
    std::fprintf(stderr, "chips: '%s' stands %zu times in the catalogue (%s); showing the first\n",
                 names[0].c_str(), found.size(), where.c_str());
  }
  facts.push_back(korvex::FactsOf(found[0]));
  Print(facts, json);
  return 0;
}

}  // namespace

KORVEX_CLI_COMMAND("chips", "chips [--json] [NAME]", "list the chip catalogue, or show one chip", &RunChips);
