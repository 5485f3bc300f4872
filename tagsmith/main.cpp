#include "cli/program_info.h"
#include "tagsmith/tagsmith.h"
#include "toolkit/editor_main.h"

int main(int argc, char** argv) {
  if (const auto status = cli::answerCommandLine(cli::kTagsmithInfo, argc, argv)) return *status;
  return runEditorOnTerminal("tagsmith", [](console::Console& console) {
    Tagsmith program(console);
    runTagsmith(program);
  });
}
