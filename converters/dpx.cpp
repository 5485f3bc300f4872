// dpx: builds a first area file from the BBS program's CONFIG.BBS.
#include "console/command_tail.h"
#include "console/plain_console.h"
#include "console/program_info.h"
#include "converters/converter.h"

int main(int argc, char** argv) {
  if (const auto status = console::answerHelpOrVersion(console::kDpxInfo, argc, argv)) return *status;
  console::PlainConsole console;
  return runConverter(kConfigBbsConverter, console::commandTail(argc, argv), console);
}
