// Watches the X server's top-level windows: which get mapped, their names, owners and sizes.
#pragma once

#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace vellumry::testing {

struct TopLevel {
  unsigned long id = 0;
  std::string name;
  int pid = 0;
  int width = 0, height = 0;
  int minWidth = 0, minHeight = 0;  // from the size hints, 0 when none
  bool viewable = false;
};

class X11Watch {
 public:
  X11Watch();  // starts counting map events on the root window
  ~X11Watch();
  int mapsSoFar();  // top-level windows (not override-redirect) mapped since the watch started
  std::vector<TopLevel> topLevels();
  // Waits until a viewable top-level of this process has this name.
  bool waitFor(int pid, const std::string& name, int timeoutMs, TopLevel* found);

 private:
  Display* display_ = nullptr;
  int maps_ = 0;
};

}  // namespace vellumry::testing
