// VeloraArden: the engine with three transform resolutions.
#include "editions/arden/arden_edition.h"

#include "editions/arden/arden_editor.h"
#include "engine/linear_phase/linear_phase_parts.h"
#include "engine/plugin.h"

// Built on the first call and shared by every later one, so all Arden plugins read one
// description.
const Edition& ardenEdition() {
  static const Edition kArden{
      fourCharCode("Vxa1"),
      "Vantor Velora Arden",
      "Linear-phase parametric equalizer",
      "com.vantor.VeloraArden",
      /*resolutionSetsWindow=*/true,
      /*maxWindowSize=*/32768,
      /*delayLineLength=*/100000,
      /*compensatedLatency=*/{24638, 49276, 98554},
      /*latencyTextShowsState=*/true,
      /*linearPhase=*/true,
      /*makeParts=*/&makeLinearPhaseParts,
  };
  return kArden;
}

Plugin* createArden(audioMasterCallback audioMaster) {
  // Each call makes a new Plugin on the heap, bound to this edition and to the factory of its
  // latency editor.
  return new Plugin(audioMaster, ardenEdition(), &createArdenEditor);
}
