#include "cli/program_info.h"
#include "marlinex/marlinex.h"
#include "toolkit/editor_main.h"

int main(int argc, char** argv) {
  if (const auto status = cli::answerCommandLine(cli::kMarlinexInfo, argc, argv)) return *status;
  return runEditorOnTerminal("marlinex", [](console::Console& console) {
    Marlinex program(console);
    runMarlinex(program);
  });
}
