#pragma once
// What a program of the suite says of itself, and what it answers on the
// command line before it touches a file or the terminal: its options, and
// a command line that is wrong.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What a program takes besides its options.
enum class Arguments {
  None,        // the editors: a word that begins with "-" and names no option is refused
  OutputName,  // the converters: the command tail names the file to write; one that begins with "-" is refused
};

struct ProgramInfo {
  std::string_view name;      // as typed on the command line
  std::string_view synopsis;  // what follows the name in the usage line
  std::string_view summary;   // what the program does, in a few lines
  Arguments arguments;
  // What --check does, for the help text; empty for a program without it.
  std::string_view checkSummary = {};
};

extern const ProgramInfo kMarlinexInfo;
extern const ProgramInfo kTagsmithInfo;
extern const ProgramInfo kDpwInfo;
extern const ProgramInfo kDpxInfo;

// The suite's version, as the build gives it (for example "1.1.0").
std::string_view suiteVersion();

// What the command line gets instead of a run of the program.
struct Answer {
  int status;
  std::string output;  // for standard output
  std::string errors;  // for standard error
};

// The answer to an option given as the whole argument list, or to a wrong
// command line (status 2); nothing when the program is to run as usual.
std::optional<Answer> answerFor(const ProgramInfo& program, int argc, const char* const* argv);

// The names after --check when the command line asks for a check (an empty
// list: the files of the catalogue); nothing otherwise. Called once
// answerCommandLine has found nothing to answer.
std::optional<std::vector<std::string>> namesToCheck(const ProgramInfo& program, int argc, const char* const* argv);

// Called first in main: writes that answer and gives the exit status (its
// own, or 1 when standard output cannot take the text); nothing when the
// program is to run as usual.
std::optional<int> answerCommandLine(const ProgramInfo& program, int argc, const char* const* argv);

}  // namespace cli
