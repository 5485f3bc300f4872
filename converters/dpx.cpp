// dpx: builds a first area file from the BBS program's CONFIG.BBS.
#include "cli/command_tail.h"
#include "cli/program_info.h"
#include "console/plain_console.h"
#include "converters/converter.h"

int main(int argc, char** argv) {
  if (const auto status = cli::answerCommandLine(cli::kDpxInfo, argc, argv)) return *status;
  console::PlainConsole console;
  return runConverter(kConfigBbsConverter, cli::commandTail(argc, argv), console);
}
