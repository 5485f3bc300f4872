// dpw: builds a first area file from the BBS program's MESSAGES.RA.
#include "console/command_tail.h"
#include "console/plain_console.h"
#include "converters/converter.h"

int main(int argc, char** argv) {
  console::PlainConsole console;
  return runConverter(kMessagesRaConverter, console::commandTail(argc, argv), console);
}
