// dpw: builds a first area file from the BBS program's MESSAGES.RA.
#include "console/command_tail.h"
#include "console/plain_console.h"
#include "console/program_info.h"
#include "converters/converter.h"

int main(int argc, char** argv) {
  if (const auto status = console::answerHelpOrVersion(console::kDpwInfo, argc, argv)) return *status;
  console::PlainConsole console;
  return runConverter(kMessagesRaConverter, console::commandTail(argc, argv), console);
}
