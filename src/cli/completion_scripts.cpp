/*
 * Writes the bash and zsh completion scripts as text, built from the command table, the option
 * tables and the chip catalogue. Small helpers turn a table entry's completion kind into a bash
 * call or a zsh action, and the two public functions wrap these in the shell code around them. For
 * bash, that means case tables which one fixed function consults while it walks the typed words;
 * for zsh, a set of _arguments specs per command. Nothing is looked up in the program when the
 * user presses Tab: the chip names are written into the script, so a changed table or catalogue
 * needs a newly generated one.
 */
#include "cli/completion_scripts.h"

#include <set>
#include <string_view>
#include <vector>

#include "chips/catalogue.h"
#include "cli/option_table.h"

namespace korvex::cli {

namespace {

// The words of a table entry: blank- or |-separated.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  // The added blank flushes the last word. Empty words are dropped, so double separators do no
  // harm: "ok|failed" gives "ok" and "failed".
  for (const char c : std::string(text) + " ") {
    if (c == ' ' || c == '|') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// Every chip name once, in catalogue order.
std::string ChipNames() {
  std::vector<std::string> names;
  std::set<std::string_view> seen;
  // The set only tells whether a name is new; the vector keeps the catalogue order.
  for (const ChipLocation& at : AllChips())
    if (seen.insert(ChipName(at)).second) names.emplace_back(ChipName(at));
  return Joined(names);
}

std::string ShortName(const OptionSpec& option) {
  return option.shortName ? std::string("-") + option.shortName : std::string();
}

// Bash: the command a value or word completes, as a call of the script's helper (no single
// quotes in it: the script keeps it in a single-quoted word).
std::string BashValue(Complete complete, std::string_view words) {
  // An empty result means that there is nothing to offer, and callers then leave the action out.
  switch (complete) {
    case Complete::File:
      return words.empty() ? "_korvex_files" : "_korvex_files \"" + Joined(Words(words)) + "\"";
    case Complete::Directory:
      return "_korvex_dirs";
    case Complete::Chip:
      return "_korvex_words \"$_korvex_chips\"";
    case Complete::Port:
      return "_korvex_ports";
    case Complete::Words:
      return "_korvex_words \"" + Joined(Words(words)) + "\"";
    case Complete::None:
      break;
  }
  return "";
}

// Zsh: the action of a value or word in an _arguments spec.
std::string ZshAction(Complete complete, std::string_view words) {
  switch (complete) {
    case Complete::File: {
      if (words.empty()) return "_files";
      std::string glob;
      for (const std::string& w : Words(words)) glob += (glob.empty() ? "" : "|") + w;
      // "hex s19" becomes *.(hex|s19)(-.), where the qualifier keeps regular files and follows
      // links to them.
      return "_files -g \"*.(" + glob + ")(-.)\"";
    }
    case Complete::Directory:
      return "_files -/";
    case Complete::Chip:
      return "(" + ChipNames() + ")";
    case Complete::Port:
      // Offers character devices and symbolic links, so a link to a port shows up as well.
      return "_files -g \"*(%c,@)\"";
    case Complete::Words:
      return "(" + Joined(Words(words)) + ")";
    case Complete::None:
      break;
  }
  // A lone blank tells _arguments that a value is expected but cannot be listed; the message still
  // appears.
  return " ";
}

// Help text inside '...[HELP]...' of a zsh spec.
std::string ZshHelp(std::string_view help) {
  std::string out;
  // Brackets and colons delimit the parts of a spec, so they need a backslash. A single quote
  // would end the shell word, so it is closed, escaped and opened again: "chip's" becomes
  // chip'\''s.
  for (const char c : help) {
    if (c == '\'')
      out += "'\\''";
    else if (c == '[' || c == ']' || c == ':' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out;
}

std::string ZshOptionSpecs(const std::vector<const OptionSpec*>& options, std::string_view indent) {
  std::string specs;
  for (const OptionSpec* o : options) {
    const std::string help = "[" + ZshHelp(o->help) + "]";
    const std::string value =
        o->valueName.empty() ? "" : ":" + ZshHelp(o->valueName) + ":" + ZshAction(o->complete, o->words);
    // The '=' lets zsh take the value after an equals sign or in the next word. Only the long form
    // gets it.
    const std::string equals = o->valueName.empty() ? "" : "=";
    specs += std::string(indent) + "'" + std::string(o->name) + equals + help + value + "'\n";
    if (o->shortName) specs += std::string(indent) + "'" + ShortName(*o) + help + value + "'\n";
  }
  return specs;
}

constexpr std::string_view kBashHelpers = R"(_korvex_words() { COMPREPLY=($(compgen -W "$1" -- "$cur")); }
_korvex_dirs() { compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")); }
# Folders, and the files whose extension (in either case) is one of $1; every file without $1.
_korvex_files() {
  compopt -o filenames 2>/dev/null
  local f ext
  COMPREPLY=()
  while IFS= read -r f; do
    if [[ -d $f || -z $1 ]]; then COMPREPLY+=("$f"); continue; fi
    ext=${f##*.}
    [[ $f == *.* && " $1 " == *" ${ext,,} "* ]] && COMPREPLY+=("$f")
  done < <(compgen -f -- "$cur")
}
_korvex_ports() {
  compopt -o filenames 2>/dev/null
  COMPREPLY=($(compgen -f -- "$cur"))
  [[ -z $cur ]] && COMPREPLY+=($(compgen -G '/dev/ttyUSB*'))
}
)";

}  // namespace

std::string BashCompletion() {
  std::string script = "# bash completion for korvex715car-cli, generated from its option table\n" +
                       std::string(kBashHelpers) + "_korvex_chips='" + ChipNames() + "'\n\n";

  // The options that take a value, and how each value completes.
  std::vector<const OptionSpec*> valued;
  for (const OptionSpec& o : AllOptions())
    if (!o.valueName.empty()) valued.push_back(&o);
  // A name found in both tables, such as --records, yields two case arms; the shell takes the
  // first, which comes from the shared table.
  for (const CommandSpec& command : AllCommands())
    for (const OptionSpec& o : command.ownOptions)
      if (!o.valueName.empty()) valued.push_back(&o);
  std::string takes, values;
  for (const OptionSpec* o : valued) {
    const std::string names = std::string(o->name) + (o->shortName ? "|" + ShortName(*o) : "");
    takes += (takes.empty() ? "" : "|") + names;
    const std::string action = BashValue(o->complete, o->words);
    // The arm returns 0 even without an action. That tells the caller that a value is being typed,
    // so it offers nothing instead of falling back to the option list.
    values += "    " + names + ") " + (action.empty() ? "" : action + "; ") + "return 0 ;;\n";
  }
  script += "_korvex_takes() { case $1 in " + takes + ") return 0 ;; esac; return 1; }\n";
  script += "_korvex_value() {\n  case $1 in\n" + values + "    *) return 1 ;;\n  esac\n}\n\n";

  // Each command's options, how its words complete, and whether its first word is a command.
  script += "_korvex_command() {\n  opts= words_action= nested=0\n  case $1 in\n";
  for (const CommandSpec& command : AllCommands()) {
    std::string options;
    for (const OptionSpec* o : OptionsOf(command))
      options +=
          (options.empty() ? "" : " ") + std::string(o->name) + (o->shortName ? " " + ShortName(*o) : "");
    script += "    " + std::string(command.name) + ")\n      opts='" + options + "'\n";
    if (command.nested) script += "      nested=1\n";
    std::string words;
    // The arms are numbered by the words already typed: for "convert", 0 completes IN and 1
    // completes OUT. The action goes into single quotes and is run later by eval.
    for (size_t i = 0; i < command.positionals.size(); ++i) {
      const std::string action = BashValue(command.positionals[i].complete, command.positionals[i].words);
      if (!action.empty()) words += "        " + std::to_string(i) + ") words_action='" + action + "' ;;\n";
    }
    if (!words.empty()) script += "      case $2 in\n" + words + "      esac\n";
    script += "      ;;\n";
  }
  script += "  esac\n}\n\n";

  // What can stand first on the line: each command, then the global options.
  std::string start;
  for (const CommandSpec& command : AllCommands())
    start += (start.empty() ? "" : " ") + std::string(command.name);
  for (const OptionSpec& o : AllOptions())
    if (IsGlobalOption(o.name)) start += " " + std::string(o.name) + (o.shortName ? " " + ShortName(o) : "");

  // The walk steps over options and their values to find the command. When a nested command's
  // first word arrives it replaces the command, and _korvex_command resets nested to 0. After
  // "gang -p A auto", the options offered are therefore those of "auto".
  script += R"(_korvex715car_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} option=
  # bash splits --opt=VALUE at the '='.
  if [[ $cur == = ]]; then option=$prev; cur=
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then option=${COMP_WORDS[COMP_CWORD-2]}
  elif [[ $prev == -* ]]; then option=$prev
  fi
  COMPREPLY=()
  if [[ -n $option ]] && _korvex_value "$option"; then return; fi

  # The command, and how many of its words stand before the cursor.
  local command= words=0 i=1 w opts= words_action= nested=0 ended=0
  while (( i < COMP_CWORD )); do
    w=${COMP_WORDS[i]}
    if [[ $ended == 0 && $w == -- ]]; then ended=1
    elif [[ $ended == 0 && $w == -* ]]; then
      if [[ ${COMP_WORDS[i+1]} == = ]]; then ((i += 2))
      elif _korvex_takes "$w"; then ((i++)); fi
    elif [[ -z $command ]]; then command=$w
    elif [[ $nested == 1 && $words == 0 ]]; then command=$w
    else ((words++)); fi
    [[ -n $command ]] && _korvex_command "$command" "$words"
    ((i++))
  done
  if [[ -z $command ]]; then
    _korvex_words ')" +
            start + R"('
  elif [[ $cur == -* || -z $words_action ]]; then
    _korvex_words "$opts"
  else
    eval "$words_action"
  fi
}
complete -F _korvex715car_cli korvex715car-cli
)";
  return script;
}

std::string ZshCompletion() {
  std::string script =
      "#compdef korvex715car-cli\n# zsh completion for korvex715car-cli, generated from its option table\n\n";
  script +=
      "_korvex715car_cli() {\n  local curcontext=$curcontext state line\n  local -a commands\n  commands=(\n";
  for (const CommandSpec& command : AllCommands())
    script += "    '" + std::string(command.name) + ":" + ZshHelp(command.summary) + "'\n";
  script += "  )\n  _arguments -C -s \\\n";
  std::vector<const OptionSpec*> globals;
  for (const OptionSpec& o : AllOptions())
    if (IsGlobalOption(o.name)) globals.push_back(&o);
  std::string specs = ZshOptionSpecs(globals, "    ");
  // Each newline becomes blank, backslash, newline, so that the specs form one shell command.
  // Searching on from at + 3 skips the newline just written; a smaller step would find it again
  // and never end.
  for (size_t at = specs.find('\n'); at != std::string::npos; at = specs.find('\n', at + 3))
    specs.replace(at, 1, " \\\n");
  // The double colon in the second spec narrows the words to those from the command on, so the
  // inner _arguments calls count from there.
  script += specs + "    '1:command:->command' \\\n    '*::word:->words'\n";
  script +=
      "  case $state in\n    command) _describe -t commands command commands ;;\n    words)\n      case "
      "$line[1] in\n";
  for (const CommandSpec& command : AllCommands()) {
    std::string body = ZshOptionSpecs(OptionsOf(command), "          ");
    for (size_t i = 0; i < command.positionals.size(); ++i) {
      const PositionalSpec& word = command.positionals[i];
      // zsh counts words from 1, hence i + 1. A double colon marks an optional word, as in
      // '1::NAME:...' for "chips".
      body += "          '" + std::to_string(i + 1) + (word.required ? ":" : "::") + ZshHelp(word.name) +
              ":" + ZshAction(word.complete, word.words) + "'\n";
    }
    if (command.nested) body += "          '*::options:_files'\n";
    for (size_t at = body.find('\n'); at != std::string::npos; at = body.find('\n', at + 3))
      body.replace(at, 1, " \\\n");
    // The last three characters are the continuation after the final spec. Left in, it would join
    // the closing ;; to the _arguments call.
    script += "        " + std::string(command.name) + ")\n          _arguments -s \\\n" +
              body.substr(0, body.size() - 3) + "\n          ;;\n";
  }
  script += "      esac\n      ;;\n  esac\n}\n\n_korvex715car_cli \"$@\"\n";
  return script;
}

}  // namespace korvex::cli
