#pragma once
// The bash and zsh completions of korvex715car-cli, from its option table: the commands, each
// command's options, the values an option takes (chip names from the catalogue, the object file
// extensions the loaders take, the words of a setting) and the words after a command. The build
// writes them (korvex_docs).
#include <string>

namespace korvex::cli {

std::string BashCompletion();
std::string ZshCompletion();

}  // namespace korvex::cli
