// The one parser: every command takes its words in any order and spelling, and every usage error
// is found before a command runs.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "cli/help_text.h"
#include "cli/settings_options.h"
#include "images/file_formats.h"

namespace korvex::cli {
namespace {

ParsedCommandLine Parse(std::vector<std::string> words) { return ParseCommandLine(words); }

// The words of a command line that must parse alike, whatever their order and spelling.
struct Spelling {
  std::vector<std::string> words;
};

// What a parse gave, for comparing two spellings.
std::string Summary(const ParsedCommandLine& p) {
  std::string text = p.invocation.command ? std::string(p.invocation.command->name) : "-";
  for (const auto& [name, value] : p.invocation.values) text += " " + name + "=" + value;
  for (const std::string& flag : p.invocation.flags) text += " " + flag;
  for (const std::string& word : p.invocation.positionals) text += " [" + word + "]";
  return text + (p.action == ParseAction::UsageError ? " error: " + p.error : "");
}

const std::string kPort = std::filesystem::current_path().string() + "/links/tty";

TEST(CommandLine, EveryCommandTakesItsWordsInAnyOrderAndSpelling) {
  struct Case {
    const char* name;
    std::vector<Spelling> spellings;  // the first is the reference
  };
  const Case cases[] = {
      {"ports", {{{"ports"}}, {{"ports", "--"}}}},
      {"ports json", {{{"ports", "--json"}}, {{"--json", "ports"}}, {{"--json", "ports", "--json"}}}},
      {"connect",
       {{{"connect", "--port", "links/tty"}},
        {{"connect", "--port=links/tty"}},
        {{"connect", "-p", "links/tty"}},
        {{"connect", "-plinks/tty"}},
        {{"--port", "links/tty", "connect"}},
        {{"-p", "./links/tty", "connect"}},
        {{"connect", "--port", "links/../links/tty"}}}},
      {"chips",
       {{{"chips", "uPD70F3746x", "--json"}},
        {{"chips", "--json", "uPD70F3746x"}},
        {{"--json", "chips", "--", "uPD70F3746x"}}}},
      {"load",
       {{{"load", "app.hex", "--chip", "uPD70F3746x", "--data-flash", "d.hex"}},
        {{"load", "--chip", "uPD70F3746x", "app.hex", "--data-flash=d.hex"}},
        {{"load", "-c", "uPD70F3746x", "--data-flash", "d.hex", "app.hex"}},
        {{"load", "-cuPD70F3746x", "--data-flash", "d.hex", "--", "app.hex"}}}},
      {"convert dash file",
       {{{"convert", "-q", "--", "-in.hex", "out.bin"}}, {{"-q", "convert", "--", "-in.hex", "out.bin"}}}},
      {"convert",
       {{{"convert", "a.s19", "b.hex"}},
        {{"convert", "--", "a.s19", "b.hex"}},
        {{"convert", "a.s19", "--", "b.hex"}}}},
      {"settings",
       {{{"settings", "--chip", "uPD70F3746x", "--voltage", "5", "--mode=block"}},
        {{"settings", "--mode", "block", "-c", "uPD70F3746x", "--voltage=5"}}}},
      {"save-project",
       {{{"save-project", "a.prj", "--chip", "uPD70F3746x", "--file", "app.hex"}},
        {{"save-project", "-c", "uPD70F3746x", "a.prj", "-f", "app.hex"}},
        {{"save-project", "-f", "app.hex", "-c", "uPD70F3746x", "--", "a.prj"}}}},
      {"auto",
       {{{"auto", "--chip", "uPD70F3746x", "--file", "app.hex", "--port", "links/tty", "-q", "-v"}},
        {{"-q", "--port", "links/tty", "auto", "-v", "-f", "app.hex", "-c", "uPD70F3746x"}},
        {{"-qv", "auto", "-fapp.hex", "--chip=uPD70F3746x", "-p", "links/tty"}},
        {{"--verbose", "--quiet", "auto", "--file=app.hex", "-c", "uPD70F3746x", "--port=links/tty"}}}},
      {"project",
       {{{"--project", "line3.prj", "auto"}},
        {{"auto", "--project", "line3.prj"}},
        {{"auto", "--project=line3.prj"}}}},
      {"read",
       {{{"read", "out.bin", "--chip", "uPD70F3746x", "--trace", "t.txt"}},
        {{"read", "--chip", "uPD70F3746x", "out.bin", "--trace=t.txt"}},
        {{"--trace", "t.txt", "read", "-c", "uPD70F3746x", "--", "out.bin"}}}},
      {"gang",
       {{{"gang", "-p", "a", "--port", "b", "--slot", "c=d", "auto", "-c", "uPD70F3746x", "-f", "app.hex"}},
        {{"gang", "--slot=c=d", "-pa", "--port=b", "auto", "-f", "app.hex", "-c", "uPD70F3746x"}}}},
      {"e2-read",
       {{{"e2-read", "e2.bin", "-c", "R5F64514xFD"}}, {{"e2-read", "-c", "R5F64514xFD", "e2.bin"}}}},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine reference = Parse(c.spellings.front().words);
    EXPECT_EQ(reference.action, ParseAction::Run) << c.name << ": " << Summary(reference);
    for (const Spelling& s : c.spellings) EXPECT_EQ(Summary(Parse(s.words)), Summary(reference)) << c.name;
  }
  EXPECT_EQ(Parse({"connect", "-p", "links/tty"}).invocation.Value("--port"), kPort);
  EXPECT_EQ(Parse({"convert", "--", "-in.hex", "out.bin"}).invocation.positionals.front(), "-in.hex");
}

TEST(CommandLine, EveryCommandOfTheTableParsesWithItsRequiredWords) {
  for (const CommandSpec& command : AllCommands()) {
    std::vector<std::string> words = {std::string(command.name)};
    for (const PositionalSpec& word : command.positionals)
      if (word.required) words.emplace_back(command.nested ? "blank" : "x");
    EXPECT_EQ(Parse(words).action, ParseAction::Run) << command.name << ": " << Parse(words).error;
    words.emplace_back("--help");
    EXPECT_EQ(Parse(words).action, ParseAction::CommandHelp) << command.name;
  }
}

TEST(CommandLine, GangKeepsEveryPortAndParsesItsOperationOnItsOwn) {
  const ParsedCommandLine p = Parse({"gang", "-p", "a", "--port", "b", "auto", "-c", "x", "-f", "app.hex"});
  ASSERT_EQ(p.action, ParseAction::Run) << p.error;
  const std::vector<std::string> ports = p.invocation.lists.at("--port");
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_TRUE(ports[0].ends_with("/a") && ports[1].ends_with("/b"));
  ASSERT_TRUE(p.invocation.inner);
  EXPECT_EQ(Summary(*p.invocation.inner), "auto --chip=x --file=app.hex");
  EXPECT_EQ(Parse({"gang", "-p", "a", "auto", "--bogus"}).error, "unknown option '--bogus'");
  const ParsedCommandLine help = Parse({"gang", "-p", "a", "auto", "--help"});
  EXPECT_EQ(help.action, ParseAction::CommandHelp);
  EXPECT_EQ(help.invocation.command->name, "auto");
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
  const struct {
    std::vector<std::string> words;
    const char* error;
  } cases[] = {
      {{}, "a command is needed"},
      {{"--json"}, "a command is needed"},
      {{"conect"}, "unknown command 'conect' (did you mean 'connect'?)"},
      {{"flash"}, "unknown command 'flash'"},
      {{"auto", "--chp", "x"}, "unknown option '--chp' (did you mean '--chip'?)"},
      {{"auto", "--bogus"}, "unknown option '--bogus'"},
      {{"auto", "-x"}, "unknown option '-x'"},
      {{"auto", "--program-data-flash", "on"}, "unknown option '--program-data-flash'"},
      {{"auto", "--serial-8byte", "on"}, "unknown option '--serial-8byte'"},
      {{"auto", "--port"}, "option '--port' needs a value"},
      {{"auto", "-p"}, "option '--port' needs a value"},
      {{"auto", "--port", "--json"}, "option '--port' needs a value"},
      {{"auto", "--port", "a", "--port", "b"}, "option '--port' is given twice"},
      {{"-p", "a", "auto", "-p", "b"}, "option '--port' is given twice"},
      {{"auto", "--chip", "a", "-c", "b"}, "option '--chip' is given twice"},
      {{"auto", "--voltage", "5", "--voltage=3.3"}, "option '--voltage' is given twice"},
      {{"auto", "--json=yes"}, "option '--json' takes no value"},
      {{"--chip", "x", "auto"}, "option '--chip' goes after the command"},
      {{"chips", "--port", "a"}, "'chips' takes no --port"},
      {{"--port", "a", "chips"}, "'chips' takes no --port"},
      {{"--project", "a.prj", "ports"}, "'ports' takes no --project"},
      {{"convert", "--trace", "t"}, "'convert' takes no --trace"},
      {{"chips", "a", "b"}, "unexpected word 'b'"},
      {{"auto", "app.hex"}, "unexpected word 'app.hex'"},
      {{"load", "-c", "x"}, "FILE is needed"},
      {{"read", "-c", "x"}, "OUT is needed"},
      {{"convert"}, "IN and OUT are needed"},
      {{"convert", "a.hex"}, "OUT is needed"},
      {{"save-project"}, "FILE is needed"},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine p = Parse(c.words);
    EXPECT_EQ(p.action, ParseAction::UsageError) << c.error;
    EXPECT_EQ(p.error, c.error);
  }
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElseThatParses) {
  EXPECT_EQ(Parse({"--help"}).action, ParseAction::ProgramHelp);
  EXPECT_EQ(Parse({"-h"}).action, ParseAction::ProgramHelp);
  EXPECT_EQ(Parse({"--version"}).action, ParseAction::Version);
  EXPECT_EQ(Parse({"-V"}).action, ParseAction::Version);
  EXPECT_EQ(Parse({"read", "-h"}).action, ParseAction::CommandHelp) << "OUT is not needed for help";
  EXPECT_EQ(Parse({"-h", "auto", "-c", "x"}).action, ParseAction::CommandHelp);
  EXPECT_EQ(Parse({"auto", "--bogus", "-h"}).action, ParseAction::UsageError)
      << "a wrong word is never hidden";
}

TEST(CommandLine, ABareNameThatIsNoFileHereIsUnderDev) {
  EXPECT_EQ(Parse({"connect", "-p", "ttyUSB0"}).invocation.Value("--port"), "/dev/ttyUSB0");
  EXPECT_EQ(Parse({"connect", "-p", "/dev/ttyUSB1"}).invocation.Value("--port"), "/dev/ttyUSB1");
}

TEST(CommandLine, NearestNameIsOnlyASlipOfTheFinger) {
  const std::vector<std::string> names = {"--chip", "--file", "--port", "--interface"};
  EXPECT_EQ(NearestName("--chpi", names), "--chip");
  EXPECT_EQ(NearestName("--interfce", names), "--interface");
  EXPECT_EQ(NearestName("--zzzzzz", names), "");
}

TEST(HelpText, EachCommandsHelpNamesItsOptionsExampleAndExitCodes) {
  for (const CommandSpec& command : AllCommands()) {
    const std::string help = CommandHelp(command);
    EXPECT_TRUE(help.starts_with("usage: korvex715car-cli " + std::string(command.name) + " ")) << help;
    EXPECT_NE(help.find("\nexample: korvex715car-cli " + std::string(command.name) + " "), std::string::npos)
        << command.name;
    EXPECT_NE(help.find("Exit codes: 0 success; 1"), std::string::npos) << command.name;
    for (const OptionSpec* option : OptionsOf(command))
      EXPECT_NE(help.find("  " + OptionLabel(*option) + " "), std::string::npos)
          << command.name << option->name;
    for (const std::string_view gone : {"--program-data-flash", "--serial-8byte", ".s28"})
      EXPECT_EQ(help.find(gone), std::string::npos) << command.name;
    for (const std::string& line : [&] {
           std::vector<std::string> lines;
           for (size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1)
             lines.push_back(help.substr(at, end - at));
           return lines;
         }())
      EXPECT_LE(line.size(), 110u) << line;  // bytes: the Chinese captions take three each
  }
  const std::string program = ProgramHelp();
  for (const CommandSpec& command : AllCommands())
    EXPECT_NE(program.find("  " + std::string(command.name) + " "), std::string::npos) << command.name;
}

TEST(OptionTable, ShortFormsAndNamesAreUniqueAndTheExtensionsAreTheLoadersOwn) {
  std::set<std::string_view> names;
  std::set<char> shorts;
  for (const OptionSpec& option : AllOptions()) {
    EXPECT_TRUE(names.insert(option.name).second) << option.name;
    if (option.shortName) {
      EXPECT_TRUE(shorts.insert(option.shortName).second) << option.shortName;
    }
  }
  for (const CommandSpec& command : AllCommands())
    for (const std::string_view name : command.options) EXPECT_NE(FindOption(name), nullptr) << name;
  for (const char* extension : {"hex", "s19", "mot", "bin"}) {
    EXPECT_NE(kObjectFileExtensions.find(extension), std::string_view::npos) << extension;
    EXPECT_NE(MainFlashFormat(std::string("a.") + extension), FileFormat::Unknown) << extension;
    EXPECT_NE(DataFlashFormat(std::string("a.") + extension), FileFormat::Unknown) << extension;
  }
  for (const char* extension : {"s28", "s37", "srec", "elf", "ihex"})
    EXPECT_EQ(MainFlashFormat(std::string("a.") + extension), FileFormat::Unknown) << extension;
  EXPECT_EQ(kObjectFileExtensions.size(), std::string_view("hex s19 mot bin").size());
}

}  // namespace
}  // namespace korvex::cli
