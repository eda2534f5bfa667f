// The controls of an open editor window.  The frame owns them; these
// pointers do not, and they are all null while no window is open.
#pragma once

#include <array>

#include "editor/editor_layout.h"

class CHeader;
class CInfo;
class CJog;
class CMeter;
class CMyEditKnob;
class CMyOnOffButton;
class CMySwitch;
class CPlot;
class CResetArea;
class CResolution;
class CSoloist;

struct EditorControls {
  CJog* jog = nullptr;
  std::array<CMyEditKnob*, kEditorBands> freqKnobs{};
  std::array<CMyEditKnob*, kEditorBands> gainKnobs{};
  std::array<CMyEditKnob*, kEditorBands> qKnobs{};
  CMyEditKnob* outputKnob = nullptr;
  std::array<CMySwitch*, kEditorBands> typeSwitches{};
  CMyOnOffButton* quilButton = nullptr;
  CHeader* header = nullptr;
  CPlot* plot = nullptr;
  CMyOnOffButton* linPhaseButton = nullptr;
  CInfo* info = nullptr;
  CMyOnOffButton* powerButton = nullptr;
  CResolution* resolution = nullptr;
  std::array<CResetArea*, 4> resetAreas{};
  std::array<CMeter*, 2> meters{};
  CSoloist* soloist = nullptr;
};
