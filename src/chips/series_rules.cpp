#include "chips/series_rules.h"

#include <initializer_list>

#include "chips/catalogue.h"

namespace korvex {
namespace {

// Characters 7 to 10 of a part number, counted from 1 ("uPD70F3746x": 3, 7, 4, 6), and its
// leading characters for the rules that compare a prefix.
struct PartNumber {
  explicit PartNumber(std::string_view name) : name(name), c7(At(7)), c8(At(8)), c9(At(9)), c10(At(10)) {}
  bool Begins(std::string_view prefix) const { return name.substr(0, prefix.size()) == prefix; }

  std::string_view name;
  char c7, c8, c9, c10;

 private:
  char At(size_t n) const { return n <= name.size() ? name[n - 1] : '\0'; }
};

using Kb = std::optional<uint16_t>;

// One branch of a rule: the characters that select it and the flash size it gives.
struct Choice {
  std::string_view chars;
  uint16_t kb;
};

// Pick(c, {{"13", 128}}, 256) reads "c in {1,3}: 128; else 256".
uint16_t Pick(char c, std::initializer_list<Choice> choices, uint16_t otherwise) {
  for (const Choice& choice : choices)
    if (choice.chars.find(c) != std::string_view::npos) return choice.kb;
  return otherwise;
}

bool In(char c, std::string_view chars) { return chars.find(c) != std::string_view::npos; }

// Block size: `small` below `largeFromKb` KiB of flash, else `large`.
struct BlockRule {
  uint16_t small;
  uint16_t large;
  uint16_t largeFromKb;
};

constexpr BlockRule Fixed(uint16_t bytes) { return {bytes, bytes, 0}; }

struct SeriesRule {
  Kb (*flash)(const PartNumber& p);
  BlockRule block;
};

constexpr Kb kUnknown = std::nullopt;

// One row per series, in catalogue order; the special series has its name table instead.
constexpr SeriesRule kSeriesRules[kSeriesCount] = {
    /* 0 */ {[](const PartNumber&) -> Kb { return 64; }, Fixed(2048)},
    /* 1 */
    {[](const PartNumber& p) -> Kb {
       return Pick(p.c10, {{"13", 128}}, 256);
     },
     Fixed(2048)},
    /* 2 */
    {[](const PartNumber& p) -> Kb {
       return Pick(p.c10, {{"1368", 128}}, 256);
     },
     Fixed(2048)},
    /* 3 */
    {[](const PartNumber& p) -> Kb {
       if (p.c9 == '0') return Pick(p.c10, {{"02", 64}, {"4578", 256}}, 128);
       return Pick(p.c10, {{"0", 256}, {"1", 376}}, 512);
     },
     Fixed(4096)},
    /* 4 */
    {[](const PartNumber& p) -> Kb {
       if (p.c9 == '1') return Pick(p.c10, {{"3", 64}, {"45", 128}, {"6", 256}, {"7", 384}, {"8", 512}}, 640);
       if (p.c9 == '2') return Pick(p.c10, {{"09", 128}, {"1", 256}, {"2", 384}, {"3", 512}}, 640);
       return kUnknown;
     },
     Fixed(2048)},
    /* 5 */
    {[](const PartNumber& p) -> Kb {
       if (p.c9 == '4') return Pick(p.c10, {{"6", 1024}}, 768);
       if (p.c9 == '6') return Pick(p.c10, {{"05", 256}, {"2479", 512}}, 384);
       return 256;
     },
     Fixed(4096)},
    /* 6 */
    {[](const PartNumber& p) -> Kb {
       if (p.c8 == '7') return p.c9 == '7' ? Pick(p.c10, {{"8", 256}}, 384) : Pick(p.c10, {{"1", 384}}, 512);
       if (p.c8 == '8')
         return p.c9 == '2' ? Pick(p.c10, {{"6", 64}, {"7", 128}}, 256)
                            : Pick(p.c10, {{"04", 64}, {"15", 128}}, 256);
       return kUnknown;
     },
     Fixed(4096)},
    /* 7 */
    {[](const PartNumber& p) -> Kb {
       if (p.c8 == '7')
         return p.c9 == '3' ? Pick(p.c10, {{"57", 128}}, 256)
                            : Pick(p.c10, {{"4", 256}, {"5", 384}, {"6", 512}, {"7", 16}, {"8", 32}}, 64);
       if (p.c8 == '8') return p.c9 == '0' ? Pick(p.c10, {{"15", 16}, {"26", 32}, {"37", 64}}, 128) : 256;
       return kUnknown;
     },
     Fixed(4096)},
    /* 8 */
    {[](const PartNumber& p) -> Kb {
       if (p.c9 == '3') return Pick(p.c10, {{"46", 384}}, 256);
       if (In(p.c9, "45")) return Pick(p.c10, {{"16", 640}, {"27", 768}, {"38", 1024}, {"4", 384}}, 512);
       if (p.c9 == '6') return Pick(p.c10, {{"5", 512}, {"6", 640}, {"7", 768}, {"8", 1024}}, 384);
       return kUnknown;
     },
     Fixed(4096)},
    /* 9 */
    {[](const PartNumber& p) -> Kb {
       if (p.c8 == '1') return 512;
       return Pick(p.c10, {{"13", 128}}, 256);
     },
     Fixed(4096)},
    /* 10 */
    {[](const PartNumber& p) -> Kb {
       if (p.c9 == '7') return Pick(p.c10, {{"024", 128}, {"69", 384}, {"7", 512}}, 256);
       if (p.c9 == '8') return Pick(p.c10, {{"0", 512}, {"1", 768}}, 1024);
       return 256;
     },
     {2048, 4096, 384}},
    /* 11 */
    {[](const PartNumber& p) -> Kb {
       if (p.c9 == '1') return Pick(p.c10, {{"05", 64}, {"16", 96}, {"27", 128}, {"38", 192}}, 256);
       if (p.c9 == '2') return Pick(p.c10, {{"0", 128}, {"1", 192}}, 256);
       return 768;
     },
     {2048, 4096, 384}},
    /* 12 */
    {[](const PartNumber& p) -> Kb {
       if (p.c9 == '6')
         return Pick(p.c10, {{"4", 256}, {"5", 384}, {"6", 512}, {"7", 1024}, {"8", 1280}, {"9", 1536}}, 512);
       if (p.c9 == '7')
         return Pick(p.c10, {{"0", 256}, {"1", 384}, {"2", 512}, {"3", 768}, {"4", 1024}, {"56", 1280}},
                     1536);
       return 1536;
     },
     Fixed(4096)},
    /* 13 */
    {[](const PartNumber& p) -> Kb {
       // Two chips whose digits alone would give 512 and 768 KiB; exactly 10 characters compared.
       if (p.Begins("uPD70F3913") || p.Begins("uPD70F3924")) return 480;
       if (p.c8 == '9') return Pick(p.c10, {{"0123", 512}, {"456", 768}}, 1024);
       if (p.c8 == '4' && p.c9 == '7')
         return Pick(p.c10, {{"0", 256}, {"1", 384}, {"2", 512}, {"3", 768}, {"4", 1024}, {"56", 1280}},
                     1536);
       if (p.c8 == '4' && p.c9 == '8') return Pick(p.c10, {{"45678", 1280}}, 1536);
       return kUnknown;
     },
     Fixed(4096)},
    /* 14 */
    {[](const PartNumber& p) -> Kb {
       return Pick(p.c10, {{"2", 128}}, 256);
     },
     Fixed(2048)},
    /* 15 */
    {[](const PartNumber& p) -> Kb {
       if (p.c9 == '1') return Pick(p.c10, {{"6", 128}}, 256);
       if (p.c9 == '2') return Pick(p.c10, {{"2", 384}, {"34", 512}, {"57", 1024}, {"6", 2048}}, 256);
       return 256;
     },
     Fixed(4096)},
    /* 16 */
    {[](const PartNumber& p) -> Kb {
       if (p.c10 == '7') return p.c9 == '4' ? 128 : 512;
       return 256;
     },
     Fixed(2048)},
    /* 17 */
    {[](const PartNumber& p) -> Kb {
       if (p.c7 == '3') {
         if (p.c9 == '4') return Pick(p.c10, {{"9", 768}}, 512);
         if (p.c9 == '5') return Pick(p.c10, {{"1", 512}, {"25", 768}, {"479", 1536}, {"8", 2048}}, 1024);
         return 2048;
       }
       if (p.c7 == '4') {
         if (p.c9 == '0') return Pick(p.c10, {{"03", 512}, {"258", 1024}, {"69", 1536}}, 768);
         return Pick(p.c10, {{"02", 2048}}, 1536);
       }
       return kUnknown;
     },
     {2048, 4096, 1025}},  // 2048 up to 1024 KiB
                           /* 18 */
    {[](const PartNumber& p) -> Kb {
       if (p.c9 == '7') return Pick(p.c10, {{"036", 256}, {"147", 384}, {"9", 768}}, 512);
       if (p.c9 == '8')
         return Pick(p.c10, {{"058", 1024}, {"1", 256}, {"2", 384}, {"3", 512}, {"47", 768}}, 1536);
       return kUnknown;
     },
     Fixed(32768)},
    /* 19 */
    {[](const PartNumber& p) -> Kb {
       if (p.Begins("uPD70F4177")) return 256;
       if (p.Begins("uPD70F4178")) return 512;
       if (p.Begins("uPD70F4179")) return 256;
       return 512;
     },
     Fixed(32768)},
    /* 20 */ {nullptr, Fixed(0)},
    /* 21 */
    {[](const PartNumber& p) -> Kb {
       if (p.Begins("R5F6451") || p.Begins("R5F6452") || p.Begins("R5F6453"))
         return Pick(p.c8, {{"4M", 768}}, 1024);
       if (p.Begins("R5F6456") || p.Begins("R5F6457")) return Pick(p.c8, {{"1F", 256}, {"2G", 384}}, 512);
       return kUnknown;
     },
     Fixed(32768)},
};

// In the order they are compared.
constexpr SpecialChip kSpecialChips[] = {
    {"uPD70F3624", 256, 0x97, 2048, 0},
    {"uPD70F3626", 256, 0x97, 4096, 0},
    {"uPD70F3634", 768, 0x97, 4096, 0},
    {"uPD70F3000", 64, 0x95, 4096, 0},  // like every other chip of type 0x95
    {"uPD70F3630", 512, 0x97, 4096, 0},
    {"uPD70F3632", 768, 0x97, 4096, 0},
    {"uPD70F3633", 512, 0x97, 4096, 0},
    {"uPD70F3485", 480, 0x99, 4096, 1},
};

}  // namespace

std::optional<ChipGeometry> SeriesGeometry(int seriesIndex, std::string_view chipName) {
  if (seriesIndex < 0 || seriesIndex >= kSeriesCount) return std::nullopt;
  const SeriesRule& rule = kSeriesRules[seriesIndex];
  if (!rule.flash) return std::nullopt;
  const Kb kb = rule.flash(PartNumber(chipName));
  if (!kb) return std::nullopt;
  const BlockRule& b = rule.block;
  return ChipGeometry{*kb, *kb >= b.largeFromKb ? b.large : b.small};
}

const SpecialChip* FindSpecialChip(std::string_view chipName) {
  for (const SpecialChip& chip : kSpecialChips)
    if (chip.name == chipName) return &chip;
  return nullptr;
}

}  // namespace korvex
