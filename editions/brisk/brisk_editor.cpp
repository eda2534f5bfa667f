#include "editions/brisk/brisk_editor.h"

#include "editor/latency_editor.h"

const EditorEdition& briskEditorEdition() {
  static const EditorEdition kBrisk{
      EditorLayout::withoutResolution(),
      // The latency row is not drawn, but its place still cycles the mode.
      PlotTraits{"Vantor VeloraBrisk", /*latencyOnInfoPage=*/true, /*latencyRowShown=*/false,
                 /*latencyRowActive=*/true},
      /*cutsTakeQ=*/false,
  };
  return kBrisk;
}

CPresetSystemEditor* createBriskEditor(Plugin* effect) {
  return new LatencyEditor(effect, briskEditorEdition());
}
