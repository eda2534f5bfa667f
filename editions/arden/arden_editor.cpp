/*
 * Describes VeloraArden's window, the standard layout with every latency control shown and active,
 * and builds it as a latency editor.
 */
#include "editions/arden/arden_editor.h"

#include "editor/latency_editor.h"

const EditorEdition& ardenEditorEdition() {
  static const EditorEdition kArden{
      EditorLayout{},
      PlotTraits{"Vantor VeloraArden", /*latencyOnInfoPage=*/true, /*latencyRowShown=*/true,
                 /*latencyRowActive=*/true},
      /*cutsTakeQ=*/false,
  };
  return kArden;
}

CPresetSystemEditor* createArdenEditor(Plugin* effect) {
  return new LatencyEditor(effect, ardenEditorEdition());
}
