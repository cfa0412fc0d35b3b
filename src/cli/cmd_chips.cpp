// korvex715car-cli chips: the chip catalogue with each chip's derived geometry.
#include <string>
#include <vector>

#include "chips/catalogue.h"
#include "chips/chip_listing.h"
#include "cli/commands.h"
#include "cli/reporter.h"

namespace korvex::cli {

namespace {

JsonObject ChipObject(const ChipFacts& f) {
  const TargetParams& p = f.params;
  return JsonObject()
      .Add("series", f.at.series)
      .Add("series_name", kSeries[f.at.series].name)
      .Add("chip_index", f.at.index)
      .Add("chip", ChipName(f.at))
      .Add("family_code", p.familyCode)
      .Add("chip_type_code", p.chipTypeCode)
      .Add("flash_kb", p.flashSize)
      .Add("block_size", p.blockSize)
      .Add("block_count", p.blockCount)
      .Add("data_flash_kb", p.dataFlashSize)
      .Add("data_flash_start", static_cast<int64_t>(p.dataFlashStartAddress))
      .Add("data_flash_end", static_cast<int64_t>(p.dataFlashEndAddress))
      .Add("e2_size", p.e2Size);
}

int Show(const Invocation& inv, const std::vector<ChipFacts>& facts, const std::string& message) {
  std::string text;
  std::vector<JsonObject> objects;
  for (const ChipFacts& f : facts) {
    text += ChipLine(f) + "\n";
    objects.push_back(ChipObject(f));
  }
  inv.reporter->Text(text);
  return inv.reporter->Result("chips", kExitOk, message, JsonObject().Add("chips", objects));
}

}  // namespace

int RunChips(const Invocation& inv) {
  std::vector<ChipFacts> facts;
  if (inv.positionals.empty()) {
    for (const ChipLocation at : AllChips()) facts.push_back(FactsOf(at));
    return Show(inv, facts, {});
  }
  const std::string& name = inv.positionals[0];
  const std::vector<ChipLocation> found = FindChip(name);
  if (found.empty())
    return inv.reporter->Result("chips", kExitFailed,
                                "no chip '" + name + "' in the catalogue (korvex715car-cli chips lists them)",
                                JsonObject().Add("chips", std::vector<JsonObject>{}));
  std::string message;
  if (found.size() > 1) {
    std::string where;
    for (const ChipLocation at : found)
      where += (where.empty() ? "" : ", ") + std::string("series ") + std::to_string(at.series) + " chip " +
               std::to_string(at.index);
    message = "'" + name + "' stands " + std::to_string(found.size()) + " times in the catalogue (" + where +
              "); showing the first";
  }
  facts.push_back(FactsOf(found[0]));
  return Show(inv, facts, message);
}

}  // namespace korvex::cli
