#include "editions/cove/cove_editor.h"

#include "editor/editor.h"

namespace {

EditorLayout coveLayout() {
  EditorLayout layout;
  layout.linPhaseButton.reset();
  layout.resolution.reset();
  layout.quilButton = CRect{646, 274, 683, 313};
  layout.jog = CRect{580, 37, 709, 159};
  layout.infoArea = CRect{616, 188, 695, 220};
  return layout;
}

}  // namespace

const EditorEdition& coveEditorEdition() {
  static const EditorEdition kCove{
      coveLayout(),
      PlotTraits{"Vantor VeloraCove", /*latencyOnInfoPage=*/false, /*latencyRowShown=*/false,
                 /*latencyRowActive=*/false},
      /*cutsTakeQ=*/true,
      /*linearPhase=*/false,
  };
  return kCove;
}

CPresetSystemEditor* createCoveEditor(Plugin* effect) {
  return new Editor(effect, coveEditorEdition());
}
