#pragma once
// What a program of the suite says of itself when asked on the command
// line. "--help" or "--version" as the whole argument list is answered on
// standard output before the program touches a file or the terminal; any
// other argument list goes to the program as before.

#include <optional>
#include <string>
#include <string_view>

namespace cli {

struct ProgramInfo {
  std::string_view name;      // as typed on the command line
  std::string_view synopsis;  // what follows the name in the usage line
  std::string_view summary;   // what the program does, in a few lines
};

extern const ProgramInfo kMarlinexInfo;
extern const ProgramInfo kTagsmithInfo;
extern const ProgramInfo kDpwInfo;
extern const ProgramInfo kDpxInfo;

// The suite's version, as the build gives it (for example "1.1.0").
std::string_view suiteVersion();

// The text for "--help" or "--version" as the whole argument list;
// nothing for any other argument list.
std::optional<std::string> helpOrVersionText(const ProgramInfo& program, int argc, const char* const* argv);

// Called first in main: writes that text and gives the exit status (0, or
// 1 when standard output cannot take it); nothing when the program is to
// run as usual.
std::optional<int> answerHelpOrVersion(const ProgramInfo& program, int argc, const char* const* argv);

}  // namespace cli
