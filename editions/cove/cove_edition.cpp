// VeloraCove: the IIR equalizer, every band two biquad stages, run at the
// host rate or (QUIL below 50 kHz) at twice it, always 31 samples late.
#include "editions/cove/cove_edition.h"

#include "editions/cove/cove_editor.h"
#include "editions/cove/cove_parts.h"
#include "engine/plugin.h"

const Edition& coveEdition() {
  static const Edition kCove{
      fourCharCode("Vxc1"),
      "Vantor Velora Cove",
      "Oversampled parametric equalizer",
      "com.vantor.VeloraCove",
      /*resolutionSetsWindow=*/false,
      /*maxWindowSize=*/0,
      /*delayLineLength=*/kCoveLatency,
      /*compensatedLatency=*/{kCoveLatency, kCoveLatency, kCoveLatency},
      /*latencyTextShowsState=*/false,
      /*linearPhase=*/false,
      /*makeParts=*/&makeCoveParts,
  };
  return kCove;
}

Plugin* createCove(audioMasterCallback audioMaster) {
  return new Plugin(audioMaster, coveEdition(), &createCoveEditor);
}
