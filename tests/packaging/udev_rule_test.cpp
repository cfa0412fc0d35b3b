// The udev rule for the programmer's ports: udevadm verify accepts it where the installed udev
// has that command; everywhere, it parses as udev reads rules, and it sets what a station needs.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace korvex {
namespace {

const std::string kRule = std::string(KORVEX_SOURCE_DIR) + "/packaging/70-korvex715car.rules";

struct Key {
  std::string name, attribute, op, value;
};
using Rule = std::vector<Key>;

// Match keys compare (== !=), assignment keys assign (= += -= :=); some may do both.
const std::set<std::string> kMatchKeys = {
    "ACTION",  "DEVPATH", "KERNEL", "KERNELS", "NAME", "SYMLINK", "SUBSYSTEM", "SUBSYSTEMS", "DRIVER",
    "DRIVERS", "ATTR",    "ATTRS",  "ENV",     "TAG",  "TAGS",    "TEST",      "PROGRAM",    "RESULT"};
const std::set<std::string> kAssignKeys = {"NAME", "SYMLINK", "OWNER", "GROUP", "MODE",   "TAG",    "ATTR",
                                           "ENV",  "RUN",     "LABEL", "GOTO",  "IMPORT", "OPTIONS"};

// One rule line as udev splits it: KEY{attribute}OP"value" separated by commas; empty when it
// does not parse, with the reason in `error`.
Rule ParseRule(const std::string& line, std::string& error) {
  static const std::regex key(
      R"re(\s*([A-Z_]+)(?:\{([^}]+)\})?\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*(,|$))re");
  Rule rule;
  auto at = line.cbegin();
  std::smatch m;
  while (at != line.cend()) {
    if (!std::regex_search(at, line.cend(), m, key, std::regex_constants::match_continuous)) {
      error = "cannot read from: " + std::string(at, line.cend());
      return {};
    }
    rule.push_back({m[1], m[2], m[3], m[4]});
    const Key& k = rule.back();
    const bool match = k.op == "==" || k.op == "!=";
    if (!(match ? kMatchKeys : kAssignKeys).count(k.name)) {
      error = k.name + " cannot be used with " + k.op;
      return {};
    }
    at = m[0].second;
    if (m[5].length() == 0) break;
  }
  return rule;
}

std::vector<Rule> ReadRules(std::string& error) {
  std::ifstream in(kRule);
  std::vector<Rule> rules;
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
      continue;
    Rule rule = ParseRule(line, error);
    if (rule.empty()) {
      error += " in: " + line;
      return {};
    }
    rules.push_back(std::move(rule));
  }
  if (rules.empty() && error.empty()) error = "no rules in " + kRule;
  return rules;
}

// The value of the first key of that name, attribute and operator, or "".
std::string Find(const Rule& rule, const std::string& name, const std::string& attribute,
                 const std::string& op) {
  for (const Key& k : rule)
    if (k.name == name && k.attribute == attribute && k.op == op) return k.value;
  return "";
}

// udev's patterns: shell globs, with | between alternatives.
bool Matches(const std::string& pattern, const std::string& value) {
  std::stringstream alternatives(pattern);
  for (std::string glob; std::getline(alternatives, glob, '|');)
    if (::fnmatch(glob.c_str(), value.c_str(), 0) == 0) return true;
  return false;
}

TEST(UdevRule, ParsesAsUdevReadsRulesAndEveryGotoHasItsLabel) {
  std::string error;
  const std::vector<Rule> rules = ReadRules(error);
  ASSERT_FALSE(rules.empty()) << error;
  std::set<std::string> labels, gotos;
  for (const Rule& rule : rules) {
    if (const std::string label = Find(rule, "LABEL", "", "="); !label.empty()) labels.insert(label);
    if (const std::string target = Find(rule, "GOTO", "", "="); !target.empty()) gotos.insert(target);
  }
  for (const std::string& target : gotos)
    EXPECT_TRUE(labels.count(target)) << "GOTO without LABEL: " << target;

  // udevadm verify came with systemd 253; where it is there, it has the last word.
  if (std::system("udevadm verify --help >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("udevadm verify --resolve-names=never " + kRule).c_str()), 0);
  }
}

TEST(UdevRule, GivesTheProgrammersPortsWhatAStationNeeds) {
  std::string error;
  const std::vector<Rule> rules = ReadRules(error);
  ASSERT_FALSE(rules.empty()) << error;
  // Below 73, so that uaccess takes effect.
  EXPECT_LT(std::stoi(kRule.substr(kRule.rfind('/') + 1, 2)), 73);

  std::map<std::string, const Rule*> bySubsystem;
  const Rule* identify = nullptr;
  for (const Rule& rule : rules) {
    if (const std::string s = Find(rule, "SUBSYSTEM", "", "=="); !s.empty()) bySubsystem[s] = &rule;
    if (!Find(rule, "ATTRS", "idVendor", "==").empty()) identify = &rule;
  }
  ASSERT_TRUE(identify);
  // The FTDI vendor id alone matches every FTDI adapter: the programmer's strings too.
  EXPECT_EQ(Find(*identify, "ATTRS", "idVendor", "=="), "0403");
  const std::string product = Find(*identify, "ATTRS", "product", "==");
  const std::string idProduct = Find(*identify, "ATTRS", "idProduct", "==");
  EXPECT_TRUE(Matches(idProduct, "6001") && Matches(idProduct, "6015")) << idProduct;
  EXPECT_TRUE(Matches(product, "Korvex715Car") && Matches(product, "Korvex715CAR")) << product;
  EXPECT_FALSE(Matches(product, "FT232R USB UART")) << "a plain FTDI adapter is not the programmer";
  EXPECT_TRUE(Matches(Find(*identify, "ATTRS", "manufacturer", "=="), "Korvex"));

  ASSERT_TRUE(bySubsystem.count("tty"));
  const Rule& port = *bySubsystem["tty"];
  EXPECT_EQ(Find(port, "GROUP", "", "="), "dialout");
  EXPECT_EQ(Find(port, "MODE", "", "="), "0660");
  EXPECT_EQ(Find(port, "TAG", "", "+="), "uaccess");
  EXPECT_EQ(Find(port, "ENV", "ID_MM_DEVICE_IGNORE", "="), "1");
  EXPECT_EQ(Find(port, "SYMLINK", "", "+="), "korvex715car-%n");

  ASSERT_TRUE(bySubsystem.count("usb-serial"));
  const Rule& bridge = *bySubsystem["usb-serial"];
  EXPECT_EQ(Find(bridge, "DRIVER", "", "=="), "ftdi_sio");
  EXPECT_EQ(Find(bridge, "ATTR", "latency_timer", "="), "1");
  EXPECT_EQ(std::stoul(Find(bridge, "ATTR", "event_char", "=")), 0x17Fu) << "enabled, the frame end 0x7F";
}

TEST(UdevRule, TheParserRefusesWhatUdevRefuses) {
  const char* const bad[] = {
      R"(SUBSYSTEM=="tty", GROUP=="dialout")",  // an assignment key compared
      R"(SUBSYSTEM=="tty" GROUP="dialout")",    // no comma
      R"(SUBSYSTEM=="tty", MODE="0660)",        // open quote
      R"(OWNER=="root")",
  };
  for (const char* line : bad) {
    std::string error;
    EXPECT_TRUE(ParseRule(line, error).empty()) << line;
  }
}

}  // namespace
}  // namespace korvex
