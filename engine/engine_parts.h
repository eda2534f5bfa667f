// What an edition adds to the shared engine core (Plugin): its band
// designer, the response it makes from the designs and its processing
// members.  Each edition's descriptor names the factory of its parts; the
// core reaches them only through these interfaces, so an edition without a
// linear-phase path links none of it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/parameter_model.h"
#include "engine/twiddles.h"
#include "sdk/vst/aeffect.h"

class CPresetSystemEffect;
class MemberFrame;
struct Edition;
struct ResamplerTaps;
struct ResponseCurves;

// The shared core as the parts see it.  Everything outlives the parts.
struct EngineCore {
  const Edition& edition;
  const CPresetSystemEffect& effect;
  ParameterModel& params;
  const TwiddleTables& twiddles;
  ResponseCurves& curves;
  const ResamplerTaps& resamplerTaps;
};

// What one design pass works from: the model's values read as one
// consistent whole, and the rate the bands are designed at.
struct DesignInputs {
  BandInputs bands[kNumBandSets][kNumBands];
  BandTypes types;
  // The channel view is LINK.
  bool linked;
  int32_t soloMask;
  double hostRate;
  bool quil;
  bool linPhase;
  bool autoZoom;
  int64_t windowSize;
  int64_t blockLength;
  double internalRate;
  // Counts the flushes asked for: the audio state is cleared when a unit
  // with a new count arrives, together with that unit's designs.
  uint64_t flushes;
  // The pass applies a recalled program: every band whose coefficients
  // change starts from zero states.
  bool recall = false;

  // Whether Solo leaves band b out (some band is soloed, b is not).
  bool muted(int band) const { return soloMask != 0 && ((soloMask >> band) & 1) == 0; }
};

// The design side of the parts runs on the effect's design thread only
// (the tests call it directly while that thread is idle).

// Designs the bands.
class BandDesigner {
 public:
  virtual ~BandDesigner() = default;
  // The rate the bands are designed at for a host rate and the QUIL and
  // LinPhase steps.
  virtual double internalSampleRate(double hostRate, bool quil, bool linPhase) const = 0;
  // dB of design gain per unit of a band's gain value away from 0.5.
  virtual double gainScaleDb() const = 0;
  // Designs one band of one set at rate fs; a muted band is designed flat.
  virtual void design(int set, int band, const BandInputs& in, double fs, bool muted) = 0;
  virtual void copySet(int source, int target) = 0;
  // The band's response in dB at the plot points of the twiddle set.
  virtual void bandCurve(int set, int band, int64_t typeStep, const TwiddleSet& t,
                         float* curve) const = 0;
};

// What follows the designs: the band curves, the overall curves (their sum,
// or with linear phase the kernel's response along with the kernel itself)
// and the plot range that frames them.
class ResponseStage {
 public:
  virtual ~ResponseStage() = default;
  // The curves of one band in both sets, at the current twiddle set.
  virtual void bandCurves(int band, const DesignInputs& in) = 0;
  // The overall response after band designs (`designed`: some band was
  // designed anew) or anew from all designs (`rebuild`).
  virtual void overall(const DesignInputs& in, bool designed, bool rebuild) = 0;
  // After one set's values and designs were copied onto the other.
  virtual void linkCopied(int source, int target) = 0;
  // The plot range value that frames the curves.
  virtual float autoZoom(const DesignInputs& in) = 0;
};

// What a change of one of the path settings (QUIL, LinPhase, Resolution)
// asks of the engine.
enum class PathChange {
  kNone,      // nothing to redo
  kRedesign,  // design every band anew
  kResize,    // new transform sizes: flush the audio state, design every band anew
};

struct LatencyFigures {
  int64_t reported;
  int64_t actual;
  int64_t padding;
};

// The edition's processing members and what their path decides: the sizes
// they run with and the latency.
class Processing {
 public:
  virtual ~Processing() = default;

  // --- any thread: never waits --------------------------------------------
  // A path setting changed (its new step is in the model).
  virtual PathChange pathSettingChanged(int32_t index, int64_t previousStep,
                                        VstInt32 blockSize) = 0;
  // A new host block size; answers whether the designs must be handed over
  // again.
  virtual bool blockSizeChanged(VstInt32 blockSize) = 0;
  virtual LatencyFigures latency() const = 0;
  // The delay the host is told about.
  virtual int64_t initialDelay() const = 0;

  // --- design thread -----------------------------------------------------------
  // Hands the designs, with everything the members choose and run by, to the
  // audio thread as one unit.
  virtual void publish(const DesignInputs& in) = 0;

  // --- audio thread ----------------------------------------------------------
  // At the start of each call: takes the newest unit handed over and
  // answers its flush count.
  virtual uint64_t beginCall() = 0;
  // Clears the members' state (filter histories, rings, FIR frames).
  virtual void clear() = 0;
  // The latency padding of the path that runs in this call, with Power on
  // (a filtering member) or off (the Power-off member).  Power comes from
  // the call, which read it once: a host may write it meanwhile, and a
  // padding for the other member would put its samples out of time.
  virtual int64_t padding(bool power) const = 0;
  // Runs the member the settings choose (Power is on).
  virtual void process(MemberFrame& frame, float** inputs, float** outputs, int64_t frames) = 0;
  virtual void process(MemberFrame& frame, double** inputs, double** outputs,
                       int64_t frames) = 0;
  // Runs the Power-off member: by default the frame's bypass with the
  // padding of the path.
  virtual void bypass(MemberFrame& frame, float** inputs, float** outputs, int64_t frames);
  virtual void bypass(MemberFrame& frame, double** inputs, double** outputs, int64_t frames);
};

class EngineParts {
 public:
  virtual ~EngineParts() = default;
  virtual BandDesigner& designer() = 0;
  virtual ResponseStage& response() = 0;
  virtual Processing& processing() = 0;
};

using MakeEngineParts = std::unique_ptr<EngineParts> (*)(const EngineCore& core);
