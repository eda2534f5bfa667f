// What the editor reads from the engine: the response curves.
#include "engine/plugin.h"

void Plugin::getResponsePt(float** first, float** second) {
  if (first) *first = curves.overall[0];
  if (second) *second = curves.overall[1];
}

void Plugin::getBandResponsePts(float*** first, float*** second) {
  if (first) *first = curves.bandPointers[0];
  if (second) *second = curves.bandPointers[1];
}
