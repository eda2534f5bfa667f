/*
 * Builds the preset bar's controls on the editor frame and passes later changes to them through a
 * mutex-guarded set of pending values. open clears those values and marks the bar open, then reads
 * the programs and adds the name field, program menu, rocker switch and buttons to the frame;
 * close forgets the controls. showName, setEntryTitle and setCurrentEntry store only the newest
 * value per field, and only while the bar is open. applyPending takes them all under the lock and
 * applies them to the controls outside it.
 */
#include "presets/bar/preset_bar.h"

#include <algorithm>

#include "presets/bar/save_load_button.h"
#include "presets/bar/vn_kick_button.h"
#include "presets/bar/vn_rocker_switch.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/coptionmenu.h"
#include "sdk/gui/ctextedit.h"

namespace {

constexpr CColor kNameBack{209, 227, 238, 255};
constexpr CColor kNameInk{36, 36, 32, 255};
// Long names are drawn smaller to fit the name field, down to this size.
constexpr int kNameMinimumFontSize = 8;
// The menu opens as a popup over the bar, marks the current entry and
// shows neither a title nor a frame when closed.
constexpr int32_t kMenuStyle = kCheckStyle | kNoTextStyle | kPopupStyle | kNoFrameStyle;
// With 21 programs, eleven per column gives two columns of 11 and 10.
constexpr long kMenuEntriesPerColumn = 11;

enum class ButtonKind { kSaveLoad, kKick, kDoubleClickKick };

// One button: its tag for the listener, its place on the frame, the resource number of its frame
// strip, how many frames the strip holds, and which control class draws it.
struct ButtonSpec {
  long tag;
  CRect rect;
  long image;
  int frames;
  ButtonKind kind;
};

// The bar's buttons in the order they join the frame.
constexpr ButtonSpec kButtons[] = {
    {kTagLoadBank, {72, 494, 89, 509}, 990, 3, ButtonKind::kSaveLoad},
    {kTagSaveBank, {22, 494, 39, 509}, 991, 3, ButtonKind::kSaveLoad},
    {kTagDefaultBank, {39, 494, 71, 507}, 992, 3, ButtonKind::kDoubleClickKick},
    {kTagLoadPreset, {166, 494, 183, 509}, 990, 3, ButtonKind::kSaveLoad},
    {kTagSavePreset, {104, 494, 121, 509}, 991, 3, ButtonKind::kSaveLoad},
    {kTagDefaultPreset, {122, 494, 166, 507}, 993, 3, ButtonKind::kDoubleClickKick},
    {kTagRecallA, {421, 494, 438, 509}, 990, 3, ButtonKind::kKick},
    {kTagStoreA, {388, 494, 405, 509}, 991, 3, ButtonKind::kKick},
    {kTagRecallB, {486, 494, 503, 509}, 990, 3, ButtonKind::kKick},
    {kTagStoreB, {452, 494, 469, 509}, 991, 3, ButtonKind::kKick},
    {kTagManual, {729, 496, 740, 505}, 989, 3, ButtonKind::kKick},
};

constexpr CRect kNameRect{194, 494, 318, 508};
constexpr CRect kMenuRect{320, 495, 333, 507};
constexpr CRect kRockerRect{340, 494, 370, 507};
constexpr long kRockerImage = 995;
constexpr int kRockerFrames = 5;

// The height of one frame of a strip of `frames` frames.
CCoord frameHeight(const CBitmap* strip, int frames) {
  // The division is an integer one, so rows left over after the last whole frame are ignored.
  return static_cast<long>(strip->getHeight()) / frames;
}

}  // namespace

void PresetBar::open(CFrame* frame, CControlListener* listener,
                     const std::function<Programs()>& read) {
  {
    // From here on changes are stored for the next applyPending; those
    // made before are in the copy read takes next.
    std::lock_guard<std::mutex> lock(pendingLock);
    isOpen = true;
    // Values still pending from before the last close are dropped, so only changes made from now
    // on reach the new controls.
    pendingName.reset();
    pendingTitles = {};
    pendingCurrent.reset();
  }
  const Programs programs = read();
  const Names& names = programs.names;
  // Clamping keeps names[current] and the menu's selection in range even for a bad value from
  // read; names is indexed as holding one name per program.
  const auto current =
      static_cast<size_t>(std::clamp<int64_t>(programs.current, 0, kNumPrograms - 1));
  CBitmap* window = frame->getBackground();

  // The name field sits centred on the bar's height, with the window's
  // background behind it.
  const CCoord fontHeight = kNormalFontSmaller->getSize();
  const CCoord middle = static_cast<long>(kNameRect.top + kNameRect.bottom) / 2;
  CRect nameRect = kNameRect;
  // With the rect's 494 and 508 the middle is 501, and a font size of 10 gives a field from 494 to
  // 508.
  nameRect.top = middle - fontHeight / 2 - 2;
  nameRect.bottom = middle + fontHeight / 2 + 2;
  name = new CTextEdit(nameRect, listener, kTagNameField, names[current].c_str(), window);
  // The back offset points the field at its own spot in the window image, so it draws the piece of
  // background that lies behind it.
  name->setBackOffset(CPoint(nameRect.left, nameRect.top));
  name->setBackColor(kNameBack);
  name->setFont(kNormalFontSmaller);
  name->setFontColor(kNameInk);
  name->setFrameColor(kNameInk);
  name->setHoriAlign(kCenterText);
  name->setTextShrinksToFit(kNameMinimumFontSize);
  frame->addView(name);

  menu = new COptionMenu(kMenuRect, listener, kTagProgramMenu, window, nullptr, kMenuStyle);
  menu->setBackOffset(CPoint(kMenuRect.left, kMenuRect.top));
  menu->setNbItemsPerColumn(kMenuEntriesPerColumn);
  for (const std::string& title : names) menu->addEntry(title.c_str());
  menu->setCurrent(static_cast<long>(current));
  frame->addView(menu);

  CBitmap* rockerImage = new CBitmap(kRockerImage);
  rockerSwitch = new CVnRockerSwitch(kRockerRect, listener, kTagRocker,
                                     frameHeight(rockerImage, kRockerFrames), rockerImage,
                                     CPoint(0, 0), kHorizontal);
  // Each bitmap is released with forget once its control is built, leaving the control's reference
  // as the one that keeps it.
  rockerImage->forget();
  frame->addView(rockerSwitch);

  for (const ButtonSpec& spec : kButtons) {
    CBitmap* image = new CBitmap(spec.image);
    const CCoord height = frameHeight(image, spec.frames);
    CView* button;
    if (spec.kind == ButtonKind::kSaveLoad) {
      button = new CSaveLoadButton(spec.rect, listener, spec.tag, height, image, CPoint(0, 0));
    } else {
      auto* kick = new CVnKickButton(spec.rect, listener, spec.tag, height, image, CPoint(0, 0),
                                     spec.kind == ButtonKind::kDoubleClickKick);
      if (spec.tag == kTagManual) manual = kick;
      button = kick;
    }
    image->forget();
    frame->addView(button);
  }
}

void PresetBar::close() {
  std::lock_guard<std::mutex> lock(pendingLock);
  isOpen = false;
  // The controls belong to the frame; close only forgets the pointers. With isOpen false, the
  // setters store nothing more and applyPending returns at once.
  name = nullptr;
  menu = nullptr;
  rockerSwitch = nullptr;
  manual = nullptr;
}

void PresetBar::showName(const char* text) {
  std::lock_guard<std::mutex> lock(pendingLock);
  if (isOpen) pendingName = text ? text : "";
}

void PresetBar::setEntryTitle(int64_t entry, const char* title) {
  std::lock_guard<std::mutex> lock(pendingLock);
  // Entries outside the program range are ignored.
  if (isOpen && entry >= 0 && entry < kNumPrograms)
    pendingTitles[static_cast<size_t>(entry)] = title ? title : "";
}

void PresetBar::setCurrentEntry(int64_t entry) {
  std::lock_guard<std::mutex> lock(pendingLock);
  if (isOpen && entry >= 0 && entry < kNumPrograms) pendingCurrent = entry;
}

void PresetBar::applyPending() {
  std::optional<std::string> newName;
  std::array<std::optional<std::string>, kNumPrograms> titles;
  std::optional<int64_t> current;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    if (!isOpen) return;
    // Swapping empties the pending values in one step under the lock, so a change stored while the
    // controls are updated waits for the next call instead of being lost.
    newName.swap(pendingName);
    titles.swap(pendingTitles);
    current.swap(pendingCurrent);
  }
  // Each value is applied only if it was stored since the last call; the current entry goes first,
  // then titles, then the name.
  if (current) menu->setCurrent(static_cast<long>(*current));
  for (size_t entry = 0; entry < titles.size(); ++entry)
    if (titles[entry]) menu->setEntryTitle(static_cast<long>(entry), titles[entry]->c_str());
  if (newName) name->setText(newName->c_str());
}
