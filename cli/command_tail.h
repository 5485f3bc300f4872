#pragma once
// The command tail of a program: what DOS handed over as the text after
// the program name, rebuilt here from the argument list.

#include <string>

namespace cli {

// The arguments after the program name joined by single blanks; "" when
// there are none.
std::string commandTail(int argc, const char* const* argv);

}  // namespace cli
