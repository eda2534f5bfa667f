/*
 * Builds VeloraCove's window on the plain editor: the layout without resolution or LinPhase, the
 * QUIL button moved, latency hidden, and a Q for the cuts.
 */
#include "editions/cove/cove_editor.h"

#include "editor/editor.h"

namespace {

EditorLayout coveLayout() {
  EditorLayout layout = EditorLayout::withoutResolution();
  layout.linPhaseButton.reset();
  layout.quilButton = CRect{646, 274, 683, 313};
  return layout;
}

}  // namespace

const EditorEdition& coveEditorEdition() {
  static const EditorEdition kCove{
      coveLayout(),
      PlotTraits{"Vantor VeloraCove", /*latencyOnInfoPage=*/false, /*latencyRowShown=*/false,
                 /*latencyRowActive=*/false},
      /*cutsTakeQ=*/true,
  };
  return kCove;
}

CPresetSystemEditor* createCoveEditor(Plugin* effect) {
  // A plain Editor rather than the LatencyEditor the other editions use.
  return new Editor(effect, coveEditorEdition());
}
