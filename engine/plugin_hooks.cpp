// Engine stages that later parts of the engine fill: band design, window
// change, state flush, analyzer and processing.
#include "plugin.h"


void Plugin::chgWndSize() {
  suspend();
  calcWindow();
  designAllBands();
}

