/*
 * Passes the three latency operations to the plugin. Each does nothing, or reports "error" for the
 * text, when the editor has no effect.
 */
#include "editor/latency_editor.h"

#include <cstdio>

#include "engine/plugin.h"

void LatencyEditor::getLatency(char* text, size_t size) {
  // Returns at once on a null buffer or zero size, so nothing is written outside the caller's
  // buffer.
  if (!text || size == 0) return;
  char latency[Plugin::kLatencyTextSize] = "error";
  if (effect) plugin()->getLatency(latency);
  // snprintf cuts the text to fit and always ends it with a NUL within size bytes.
  std::snprintf(text, size, "%s", latency);
}

void LatencyEditor::getLatencySettings(long* mode) {
  if (mode && effect) *mode = static_cast<long>(plugin()->getLatencySettings());
}

void LatencyEditor::setLatencySettings(long mode) {
  if (effect) plugin()->setLatencySettings(mode);
}
