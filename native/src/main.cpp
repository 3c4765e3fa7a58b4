// The executable's entry: the host's start function and nothing else.
#include "app/run.hpp"

int main() {
  vellumry::run();
  return 0;
}
