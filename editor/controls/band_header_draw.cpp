// What the header shows: the output level, then the drive message or the
// band line.  The window's background shows between the texts.
#include <algorithm>
#include <cmath>

#include "editor/controls/band_header.h"

namespace {

// Places from the header's left edge; the texts' baseline lies 9 pixels
// below its top edge.
constexpr CCoord kBaseline = 9;
constexpr CCoord kOutLabel = 370;
constexpr CCoord kOutValue = 394;
constexpr CCoord kDriveLabel = 71;
constexpr CCoord kDriveValue = 269;

// The band line's places, in the order it is printed.
constexpr CCoord kBandNumber = 1;
constexpr CCoord kTypeLabel = 11;
constexpr CCoord kTypeText = 41;
constexpr CCoord kFreqLabel = 145;
constexpr CCoord kGainLabel = 225;
constexpr CCoord kQLabel = 303;
constexpr CCoord kFreqText = 175;
constexpr CCoord kGainText = 255;
constexpr CCoord kQText = 315;

}  // namespace

CCoord CHeader::outputAreaLeft() const { return size.left + kOutLabel; }

std::string CHeader::driveText() const {
  // Whole dB toward zero; a drive far outside the analyzer's range is
  // shown at the nearest end of what the field can hold.
  const float dB = std::isnan(drive) ? 0.0f : std::clamp(drive, -999.0f, 999.0f);
  return std::to_string(static_cast<int>(dB)) + "dB";
}

void CHeader::draw(CDrawContext* context) {
  const CCoord y = size.top + kBaseline;
  auto print = [&](CCoord x, const std::string& text, bool inverse) {
    printText(context, CPoint(size.left + x, y), text.c_str(), false, inverse);
  };
  print(kOutLabel, "OUT:", false);
  print(kOutValue, outText(), false);
  if (showsDrive()) {
    print(kDriveLabel, "Spectrum analyzer input drive = ", false);
    print(kDriveValue, driveText(), true);
  } else if (bandShown) {
    print(kBandNumber, std::to_string(band + 1), true);
    print(kTypeLabel, "TYPE:", false);
    print(kTypeText, typeText(), false);
    print(kFreqLabel, "FREQ:", false);
    print(kGainLabel, "GAIN:", false);
    print(kQLabel, "Q:", false);
    print(kFreqText, freqText(), false);
    print(kGainText, gainText(), false);
    print(kQText, qText(), false);
  }
  setDirty(false);
}
