// The editor of an edition whose engine has latency settings (VeloraArden,
// VeloraBrisk): the controls' operations with the three latency operations
// beside them.
#pragma once

#include "editor/editor.h"
#include "editor/latency_listener.h"

class LatencyEditor : public Editor, public CLatencyListener {
 public:
  using Editor::Editor;

  void getLatency(char* text, size_t size) override;
  void getLatencySettings(long* mode) override;
  void setLatencySettings(long mode) override;
};
