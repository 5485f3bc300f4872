/*
 * Lets the command line answer first, then a check of files, and opens the terminal editor only
 * when neither gives an exit status.
 */
#include "cli/program_info.h"
#include "tagsmith/area_file_check.h"
#include "tagsmith/tagsmith.h"
#include "toolkit/editor_main.h"

int main(int argc, char** argv) {
  if (const auto status = cli::answerCommandLine(cli::kTagsmithInfo, argc, argv)) return *status;
  if (const auto names = cli::namesToCheck(cli::kTagsmithInfo, argc, argv)) return runAreaFileCheck(*names);
  return runEditorOnTerminal("tagsmith", [](console::Console& console) {
    Tagsmith program(console);
    runTagsmith(program);
  });
}
