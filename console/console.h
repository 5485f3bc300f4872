#pragma once
// The one seam between the screen toolkit and the platform.

#include "console/cells.h"

namespace console {

class Console {
 public:
  virtual ~Console() = default;
  // Brings the terminal to show exactly this frame.
  virtual void present(const Frame& frame) = 0;
  // Waits for one key press and returns its key code (console/keys.h).
  virtual int readKey() = 0;
  virtual void bell() = 0;
};

}  // namespace console
