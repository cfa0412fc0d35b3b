/*
 * Turns the words after the program's name into an Invocation and the action to take on it. A
 * single pass sends each word to a handler for long options, short options, the command or
 * positional words; the handlers share the position in the words, the command found so far and the
 * result. The first error stops the pass, and checks that need the whole line, such as missing
 * words, wait until it has ended. A nested command is parsed by a second parser over the remaining
 * words. Misspelt names are compared with the known ones by edit distance to offer a hint.
 */
#include "cli/command_line.h"

#include <algorithm>

#include "cli/settings_options.h"
#include "platform/port_path.h"

namespace korvex::cli {

namespace {

// Letters inserted, left out, changed or swapped with their neighbour.
size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of a and the first j letters of b. The
  // extra row and column stand for the empty prefix, where the distance is simply the length of
  // the other one.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] =
          std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Two neighbours swapped count as one slip instead of two changes. For "prot" and "port", at
      // i = 3 and j = 3 the pairs "ro" and "or" cross, so the cell becomes d[1][1] + 1 = 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Good for one Parse, which moves the result out. The words are only viewed, so they must outlive
// the parser.
class Parser {
 public:
  explicit Parser(std::span<const std::string> words) : words_(words) {}

  ParsedCommandLine Parse() {
    // The handlers move at_ as well: Take steps over a value and Nested jumps to the end.
    for (at_ = 0; at_ < words_.size() && result_.error.empty(); ++at_) {
      const std::string& word = words_[at_];
      if (ended_) {
        Positional(word);
      } else if (word == "--") {
        ended_ = true;
      } else if (word.starts_with("--")) {
        Long(word);
      } else if (word.starts_with("-") && word.size() > 1) {
        // A lone "-" is not an option: it falls through to the command or the positional words.
        Short(word);
      } else if (!command_) {
        Command(word);
      } else {
        Positional(word);
      }
    }
    // Finish can fail too, so the action is set from the error only after it has run.
    if (result_.error.empty()) Finish();
    if (!result_.error.empty()) result_.action = ParseAction::UsageError;
    return std::move(result_);
  }

 private:
  // The first error wins; a later one does not replace it.
  void Fail(std::string text) {
    if (result_.error.empty()) result_.error = std::move(text);
  }

  void Command(const std::string& word) {
    command_ = FindCommand(word);
    if (command_) {
      result_.invocation.command = command_;
      return;
    }
    std::vector<std::string> names;
    for (const CommandSpec& c : AllCommands()) names.emplace_back(c.name);
    const std::string near = NearestName(word, names);
    Fail("unknown command " + Quoted(word) + (near.empty() ? "" : " (did you mean " + Quoted(near) + "?)"));
  }

  // Before the command only the global options are known.
  bool Accepts(std::string_view name) const {
    return command_ ? Takes(*command_, name) : IsGlobalOption(name);
  }

  // Shared options are suggested only if they would be accepted at this point. The command's own
  // options are added separately because they stand in its table entry.
  std::string UnknownOption(std::string_view word) const {
    std::vector<std::string> names;
    for (const OptionSpec& option : AllOptions())
      if (Accepts(option.name)) names.emplace_back(option.name);
    if (command_)
      for (const OptionSpec& option : command_->ownOptions) names.emplace_back(option.name);
    const std::string near = NearestName(word, names);
    return "unknown option " + Quoted(word) + (near.empty() ? "" : " (did you mean " + Quoted(near) + "?)");
  }

  void Long(const std::string& word) {
    // Only the first '=' splits, so "--opt=a=b" has the value "a=b". Without one, substr up to
    // npos keeps the whole word as the name.
    const size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const OptionSpec* option = FindOption(command_, name);
    if (!option) return Fail(UnknownOption(name));
    if (!Accepts(name)) return Refused(*option);
    if (equals != std::string::npos) {
      if (option->valueName.empty()) return Fail("option " + Quoted(name) + " takes no value");
      return Set(*option, word.substr(equals + 1));
    }
    Take(*option);
  }

  void Short(const std::string& word) {
    // Flags can be run together in one word. The first letter that takes a value ends the run: the
    // rest of the word is its value, as in "-p/dev/ttyUSB0", or the next word when nothing is
    // left.
    for (size_t i = 1; i < word.size() && result_.error.empty(); ++i) {
      const OptionSpec* option = FindShortOption(command_, word[i]);
      if (!option) return Fail(UnknownOption(word.substr(0, 1) + word[i]));
      if (!Accepts(option->name)) return Refused(*option);
      if (option->valueName.empty()) {
        Set(*option, {});
        continue;
      }
      // "-pPORT", or the value in the next word.
      if (i + 1 < word.size()) return Set(*option, word.substr(i + 1));
      return Take(*option);
    }
  }

  // An option that exists but is not this command's (or not one before a command).
  void Refused(const OptionSpec& option) {
    if (!command_) return Fail("option " + Quoted(option.name) + " goes after the command");
    Fail(Quoted(command_->name) + " takes no " + std::string(option.name));
  }

  // The value in the next word: a word that looks like an option is a forgotten value.
  void Take(const OptionSpec& option) {
    if (option.valueName.empty()) return Set(option, {});
    // A lone "-" passes as a value. A value that starts with "-" and is longer has to be joined to
    // its option, as in "--opt=-5".
    if (at_ + 1 >= words_.size() || (words_[at_ + 1].starts_with("-") && words_[at_ + 1].size() > 1))
      return Fail("option " + Quoted(option.name) + " needs a value");
    Set(option, words_[++at_]);
  }

  void Set(const OptionSpec& option, std::string value) {
    Invocation& inv = result_.invocation;
    const std::string name(option.name);
    if (option.valueName.empty()) {
      inv.flags.insert(name);
      return;
    }
    // Repeats are allowed only once the command is known, since its entry lists the repeatable
    // options.
    const bool repeatable =
        command_ && std::ranges::find(command_->repeatable, name) != command_->repeatable.end();
    if (inv.values.contains(name) && !repeatable) return Fail("option " + Quoted(name) + " is given twice");
    if (name == "--port") value = ResolvePortPath(value);
    // The list gets its copy before the value is moved into the map. After a repeat, values holds
    // the last one and lists holds them all.
    inv.lists[name].push_back(value);
    inv.values[name] = std::move(value);
  }

  void Positional(const std::string& word) {
    // Reached without a command after "--", where the next word is still taken as the command.
    if (!command_) return Command(word);
    std::vector<std::string>& words = result_.invocation.positionals;
    if (command_->nested && words.empty()) return Nested(word);
    if (words.size() == command_->positionals.size()) return Fail("unexpected word " + Quoted(word));
    words.push_back(word);
  }

  // The rest of the words are a command line of their own, from this word on.
  void Nested(const std::string& word) {
    // Recording the word here satisfies the required COMMAND in Finish. The subspan starts at the
    // same word, so the inner parser finds it as its command: "gang -p A auto -c B" gives the
    // inner line "auto -c B".
    result_.invocation.positionals.push_back(word);
    auto inner = std::make_shared<ParsedCommandLine>(Parser(words_.subspan(at_)).Parse());
    at_ = words_.size();
    if (inner->action == ParseAction::UsageError) Fail(inner->error);
    result_.invocation.inner = std::move(inner);
  }

  void Finish() {
    const Invocation& inv = result_.invocation;
    // Help and version come before the completeness checks, so "load --help" works without its
    // FILE.
    if (inv.flags.contains("--help")) {
      result_.action = command_ ? ParseAction::CommandHelp : ParseAction::ProgramHelp;
      return;
    }
    if (inv.flags.contains("--version")) {
      result_.action = ParseAction::Version;
      return;
    }
    if (!command_) return Fail("a command is needed");
    if (inv.inner && inv.inner->action == ParseAction::CommandHelp) {
      result_.action = ParseAction::CommandHelp;
      // Help asked for after the nested command is about that command, so it replaces the outer
      // one.
      result_.invocation.command = inv.inner->invocation.command;
      return;
    }
    // The global options given before the command: each must be one the command takes.
    for (const auto& [name, value] : inv.values)
      if (!Takes(*command_, name)) return Fail(Quoted(command_->name) + " takes no " + name);
    std::vector<std::string_view> missing;
    // Starts after the words already given: "convert" alone reports "IN and OUT are needed", and
    // "convert a.hex" reports "OUT is needed".
    for (size_t i = inv.positionals.size(); i < command_->positionals.size(); ++i)
      if (command_->positionals[i].required) missing.push_back(command_->positionals[i].name);
    if (!missing.empty()) {
      std::string names;
      for (size_t i = 0; i < missing.size(); ++i)
        names += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + std::string(missing[i]);
      return Fail(names + (missing.size() == 1 ? " is needed" : " are needed"));
    }
    result_.action = ParseAction::Run;
  }

  std::span<const std::string> words_;
  size_t at_ = 0;
  bool ended_ = false;  // after "--"
  // Null until the command word is met; until then only global options are accepted.
  const CommandSpec* command_ = nullptr;
  ParsedCommandLine result_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> words) { return Parser(words).Parse(); }

bool Invocation::Has(std::string_view option) const {
  return values.contains(std::string(option)) || flags.contains(std::string(option));
}

// An option given with an empty value also returns "", so Has is the way to tell whether it was
// given.
std::string Invocation::Value(std::string_view option) const {
  const auto found = values.find(std::string(option));
  return found == values.end() ? std::string() : found->second;
}

// Picks out of all the values only those that set up the workbench; options such as --port or
// --file are left out unless the settings list names them.
std::map<std::string, std::string> Invocation::SettingsValues() const {
  std::map<std::string, std::string> settings;
  for (const char* name : {"--project", "--chip"})
    if (const auto found = values.find(name); found != values.end())
      settings.emplace(found->first, found->second);
  for (const SettingsOption& option : SettingsOptionList())
    if (const auto found = values.find(std::string(option.name)); found != values.end())
      settings.emplace(found->first, found->second);
  return settings;
}

std::string NearestName(std::string_view word, std::span<const std::string> candidates) {
  std::string best;
  size_t bestDistance = 0;
  for (const std::string& candidate : candidates) {
    const size_t distance = EditDistance(word, candidate);
    // The strict comparison keeps the earlier candidate when two are equally close, so table order
    // decides a tie.
    if (best.empty() || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  // A slip: one letter in four wrong, at least one and at most three.
  const size_t slip = std::clamp<size_t>(word.size() / 4, 1, 3);
  // "eraes" has five letters, so one slip is allowed, and the swap to "erase" costs exactly one.
  // The limit follows the typed word's length, dashes included.
  return !best.empty() && bestDistance <= slip ? best : std::string();
}

}  // namespace korvex::cli
