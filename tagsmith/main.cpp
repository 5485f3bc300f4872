#include "tagsmith/tagsmith.h"
#include "toolkit/editor_main.h"

int main() {
  return runEditorOnTerminal("tagsmith", [](console::Console& console) {
    Tagsmith program(console);
    runTagsmith(program);
  });
}
