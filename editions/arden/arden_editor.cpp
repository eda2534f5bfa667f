#include "editions/arden/arden_editor.h"

#include "editor/editor.h"

const EditorEdition& ardenEditorEdition() {
  static const EditorEdition kArden{
      EditorLayout{},
      PlotTraits{"Vantor VeloraArden", /*latencyOnInfoPage=*/true, /*latencyRowShown=*/true,
                 /*latencyRowActive=*/true},
      /*latencyOperations=*/true,
      /*cutsTakeQ=*/false,
  };
  return kArden;
}

CPresetSystemEditor* createArdenEditor(Plugin* effect) {
  return new Editor(effect, ardenEditorEdition());
}
