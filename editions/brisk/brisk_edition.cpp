// VeloraBrisk: VeloraArden's engine on a quarter of the transform budget.
// The window size follows QUIL alone (Resolution is kept but sets nothing),
// every FIR buffer is sized for N = 8192, and the latencies shrink with it.
#include "editions/brisk/brisk_edition.h"

#include "editions/brisk/brisk_editor.h"
#include "engine/linear_phase/linear_phase_parts.h"
#include "engine/plugin.h"

const Edition& briskEdition() {
  static const Edition kBrisk{
      fourCharCode("Vxb1"),
      "Vantor Velora Brisk",
      "Linear-phase parametric equalizer",
      "com.vantor.VeloraBrisk",
      /*resolutionSetsWindow=*/false,
      /*maxWindowSize=*/8192,
      // The largest padding: the compensated latency from 100 kHz on, with
      // LinPhase or Power off (the line keeps one slot more).
      /*delayLineLength=*/24826,
      /*compensatedLatency=*/{6206, 12412, 24826},
      /*latencyTextShowsState=*/false,
      /*linearPhase=*/true,
      /*makeParts=*/&makeLinearPhaseParts,
  };
  return kBrisk;
}

Plugin* createBrisk(audioMasterCallback audioMaster) {
  return new Plugin(audioMaster, briskEdition(), &createBriskEditor);
}
