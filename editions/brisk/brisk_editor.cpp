#include "editions/brisk/brisk_editor.h"

#include "editor/latency_editor.h"

namespace {

EditorLayout briskLayout() {
  EditorLayout layout;
  layout.resolution.reset();
  layout.jog = CRect{580, 37, 709, 159};
  layout.infoArea = CRect{616, 188, 695, 220};
  return layout;
}

}  // namespace

const EditorEdition& briskEditorEdition() {
  static const EditorEdition kBrisk{
      briskLayout(),
      PlotTraits{"Vantor VeloraBrisk", /*latencyOnInfoPage=*/true, /*latencyRowShown=*/false,
                 /*latencyRowActive=*/true},
      /*cutsTakeQ=*/false,
  };
  return kBrisk;
}

CPresetSystemEditor* createBriskEditor(Plugin* effect) {
  return new LatencyEditor(effect, briskEditorEdition());
}
