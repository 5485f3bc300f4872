// dpw: builds a first area file from the BBS program's MESSAGES.RA.
#include "cli/command_tail.h"
#include "cli/program_info.h"
#include "console/plain_console.h"
#include "converters/converter.h"

int main(int argc, char** argv) {
  if (const auto status = cli::answerCommandLine(cli::kDpwInfo, argc, argv)) return *status;
  console::PlainConsole console;
  return runConverter(kMessagesRaConverter, cli::commandTail(argc, argv), console);
}
