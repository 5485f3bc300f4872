#include "marlinex/marlinex.h"
#include "toolkit/editor_main.h"

int main() {
  return runEditorOnTerminal("marlinex", [](console::Console& console) {
    Marlinex program(console);
    runMarlinex(program);
  });
}
