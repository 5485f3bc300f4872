/*
 * Tries the command line first, then a check of control files, and starts the editor on the
 * terminal only when neither gave a result.
 */
#include "cli/program_info.h"
#include "marlinex/control_file_check.h"
#include "marlinex/marlinex.h"
#include "toolkit/editor_main.h"

int main(int argc, char** argv) {
  if (const auto status = cli::answerCommandLine(cli::kMarlinexInfo, argc, argv)) return *status;
  if (const auto names = cli::namesToCheck(cli::kMarlinexInfo, argc, argv)) return runControlFileCheck(*names);
  return runEditorOnTerminal("marlinex", [](console::Console& console) {
    Marlinex program(console);
    runMarlinex(program);
  });
}
