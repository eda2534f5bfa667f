// VeloraArden's parts with an observer told, on the design thread, of each
// response stage just before it runs: "band b" (the curves of band b),
// "kernel" (the overall response rebuilt anew) and "zoom" (the auto-zoom).
// The stages still do their work.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editions/arden/arden_edition.h"
#include "engine/edition.h"
#include "engine/linear_phase/linear_phase_parts.h"

class ObservedParts : public LinearPhaseParts {
 public:
  explicit ObservedParts(const EngineCore& core)
      : LinearPhaseParts(core), observed_(LinearPhaseParts::response(), observer) {}

  ResponseStage& response() override { return observed_; }

  // VeloraArden's descriptor, its parts observed.
  static const Edition& edition() {
    static const Edition observedArden = [] {
      Edition e = ardenEdition();
      e.makeParts = [](const EngineCore& core) -> std::unique_ptr<EngineParts> {
        return std::make_unique<ObservedParts>(core);
      };
      return e;
    }();
    return observedArden;
  }

  std::function<void(const std::string& stage)> observer;

 private:
  class Observed : public ResponseStage {
   public:
    Observed(ResponseStage& stage, const std::function<void(const std::string&)>& observer)
        : stage_(stage), observer_(observer) {}
    void bandCurves(int band, const DesignInputs& in) override {
      tell("band " + std::to_string(band));
      stage_.bandCurves(band, in);
    }
    void overall(const DesignInputs& in, bool designed, bool rebuild) override {
      if (rebuild) tell("kernel");
      stage_.overall(in, designed, rebuild);
    }
    void linkCopied(int source, int target) override { stage_.linkCopied(source, target); }
    float autoZoom(const DesignInputs& in) override {
      tell("zoom");
      return stage_.autoZoom(in);
    }

   private:
    void tell(const std::string& stage) {
      if (observer_) observer_(stage);
    }
    ResponseStage& stage_;
    const std::function<void(const std::string&)>& observer_;
  };
  Observed observed_;
};
