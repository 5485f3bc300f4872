// dpx: builds a first area file from the BBS program's CONFIG.BBS.
#include "console/command_tail.h"
#include "console/plain_console.h"
#include "converters/converter.h"

int main(int argc, char** argv) {
  console::PlainConsole console;
  return runConverter(kConfigBbsConverter, console::commandTail(argc, argv), console);
}
