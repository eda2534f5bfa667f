// The preset bar in the editor's window: each control used as the user
// uses it, through the frame, with the dialogs and the preferences folder
// of the test.
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/preferences.h"
#include "presets/bar/vn_kick_button.h"
#include "presets/bar/vn_rocker_switch.h"
#include "presets/manual/manual_location.h"
#include "sdk/gui/coptionmenu.h"
#include "sdk/gui/ctextedit.h"
#include "sdk/gui/vst_keys.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/stored_layout.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_ink.h"

namespace {

// Points on the bar's controls.
const CPoint kNameField(250, 500);
const CPoint kRockerLeft(345, 500);
const CPoint kRockerRight(365, 500);
const CPoint kSaveBank(30, 500), kDefaultBank(55, 500), kLoadBank(80, 500);
const CPoint kSavePreset(112, 500), kDefaultPreset(144, 500), kLoadPreset(174, 500);
const CPoint kStoreA(396, 500), kRecallA(430, 500), kStoreB(460, 500), kRecallB(494, 500);
const CPoint kManual(734, 500);

class PresetBarTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    auto fake = std::make_unique<FakeDialogs>();
    dialogs = fake.get();
    editor->setDesktopDialogs(std::move(fake));
  }

  void click(const CPoint& where, CButtonState buttons = kLButton) {
    frame()->platformOnMouseDown(where, buttons);
    frame()->platformOnMouseUp(where, buttons & kButtonMask);
  }
  void type(const std::string& text) {
    for (char c : text) {
      VstKeyCode key{c, 0, 0};
      frame()->platformOnKeyDown(key);
    }
  }
  void pressReturn() {
    VstKeyCode key{0, VKEY_RETURN, 0};
    frame()->platformOnKeyDown(key);
  }
  CTextEdit* nameField() { return editor->presetBar().nameField(); }
  COptionMenu* menu() { return editor->presetBar().programMenu(); }
  std::string programName() { return text(effGetProgramName, 0); }

  FakeDialogs* dialogs = nullptr;
};

TEST_F(PresetBarTest, RockerStepsAndKeepsToTheFirstAndTheLastProgram) {
  openWindow();
  struct Case {
    int64_t from;
    CPoint where;
    int64_t to;
    const char* name;
  } cases[] = {
      {0, kRockerLeft, 0, "Flat"},
      {0, kRockerRight, 1, "Mid Boost"},
      {20, kRockerRight, 20, "Spectrum Analyzer"},
      {20, kRockerLeft, 19, "60Hz & Harmonics"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    plugin->setPresetNo(c.from);
    click(c.where);
    EXPECT_EQ(plugin->getPresetNo(), c.to);
    EXPECT_EQ(nameField()->getText(), c.name);
    EXPECT_EQ(menu()->getCurrent(), c.to);
    EXPECT_EQ(programName(), c.name);
    EXPECT_EQ(editor->presetBar().rocker()->getValue(), 0.0f) << "at rest after the release";
  }
}

TEST_F(PresetBarTest, MenuChoiceSelectsTheProgram) {
  openWindow();
  EXPECT_EQ(menu()->getNbEntries(), 21);
  EXPECT_EQ(menu()->getNbItemsPerColumn(), 11);
  menu()->choose(7);
  EXPECT_EQ(plugin->getPresetNo(), 7);
  EXPECT_EQ(get(kOutput), plugin->presets()[7].values[kOutput]);
  EXPECT_EQ(nameField()->getText(), "Car Audio");
  EXPECT_EQ(menu()->getCurrent(), 7);
  EXPECT_EQ(programName(), "Car Audio");
}

TEST_F(PresetBarTest, ATypedNameIsCutOnceToTheProgramsFirst23Characters) {
  openWindow();
  plugin->setPresetNo(4);
  const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters
  click(kNameField);
  ASSERT_TRUE(nameField()->isEntryOpen());
  type(typed);
  pressReturn();
  EXPECT_EQ(nameField()->getText(), typed.substr(0, 23));
  EXPECT_EQ(menu()->getEntryTitle(4), typed.substr(0, 23));
  EXPECT_EQ(programName(), typed.substr(0, 23));
  EXPECT_EQ(plugin->getPresetNo(), 4);
}

TEST_F(PresetBarTest, DefaultButtonsTakeOnlyDoubleClicksAndTheControlModifierRemoves) {
  openWindow();
  // Whether a default is stored: applying it answers so.
  struct Button {
    CPoint where;
    std::function<bool()> stored;
  } buttons[] = {{kDefaultBank, [this] { return editor->loadDefaultBank(); }},
                 {kDefaultPreset, [this] { return editor->loadDefaultPreset(); }}};
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.where.x);
    click(b.where);
    EXPECT_FALSE(b.stored()) << "a single click does nothing";
    click(b.where, kLButton | kDoubleClick);
    EXPECT_TRUE(b.stored()) << "a double click saves the default";
    click(b.where, kLButton | kControl);
    EXPECT_TRUE(b.stored()) << "a single click with control does nothing either";
    click(b.where, kLButton | kDoubleClick | kControl);
    EXPECT_FALSE(b.stored()) << "a double click with control removes it";
  }
}

TEST_F(PresetBarTest, ARightClickAloneLoadsInTheOtherByteOrder) {
  openWindow();
  struct Case {
    CPoint where;
    CButtonState buttons;
    const char* title;
  } cases[] = {
      {kLoadBank, kLButton, "Load bank"},
      {kLoadBank, kRButton, "Load bank (endian-reversed)"},
      {kLoadBank, kRButton | kShift, "Load bank"},
      {kLoadPreset, kLButton, "Load preset"},
      {kLoadPreset, kRButton, "Load preset (endian-reversed)"},
      {kLoadPreset, kRButton | kControl, "Load preset"},
      {kSaveBank, kLButton, "Save bank"},
      {kSavePreset, kRButton, "Save preset"},
  };
  for (const Case& c : cases) {
    click(c.where, c.buttons);
    ASSERT_FALSE(dialogs->requests.empty());
    EXPECT_EQ(dialogs->requests.back().title, c.title);
    dialogs->requests.clear();
  }
}

TEST_F(PresetBarTest, MemoriesKeepTheProgramAsStored) {
  openWindow();
  set(kOutput, 0.2f);
  click(kStoreA);
  set(kOutput, 0.7f);
  click(kStoreB);
  set(kOutput, 0.4f);
  click(kRecallA);
  EXPECT_EQ(get(kOutput), 0.2f);
  click(kRecallB);
  EXPECT_EQ(get(kOutput), 0.7f);
  // The memories live in the preferences, for every instance.
  set(kOutput, 0.4f);
  editor->recallA();
  EXPECT_EQ(get(kOutput), 0.2f);
}

// Where the bar's files land: a bank or program file chosen in the save
// dialog, or the edition's settings file (memories A and B go there).
struct BarWrite {
  const char* name;
  CPoint button;
  std::string path;  // as the dialog answers it, or the settings file
};

class PresetBarFilesTest : public PresetBarTest {
 protected:
  void SetUp() override {
    PresetBarTest::SetUp();
    std::filesystem::create_directories(configHome.path() + "/vantor");
    openWindow();
  }
  std::string settingsFile() const {
    return configHome.path() + "/vantor/" + ardenEdition().bundleId + ".conf";
  }
  // The button used as the user uses it, the dialog answering path.
  void write(const BarWrite& w) {
    dialogs->answer = w.path;
    click(w.button);
  }
  // What the write would have put into the file: the bank or the program
  // as bytes, or settings holding memory A.
  std::string bankBytes() const { return bytesOf(editor->BankToBuffer()); }
  std::string programBytes() const { return bytesOf(editor->PresetToBuffer()); }
  static std::string bytesOf(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
  }
  // The memories the settings file at folder holds, as program bytes.
  static std::optional<std::string> memory(const std::string& folder, const char* key) {
    const auto data = Preferences(ardenEdition().bundleId, folder).copyData(key);
    return data ? std::optional<std::string>(std::string(data->begin(), data->end()))
                : std::nullopt;
  }

  TempFolder user{"velora-user"};
  TempFolder dotfiles{"velora-dotfiles"};
};

// Files beside path named after it (a temporary file a write left), the
// settings' lock file aside.
int temporariesBeside(const std::string& path) {
  const std::filesystem::path file(path);
  const std::string prefix = file.filename().string() + ".";
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    found += name.rfind(prefix, 0) == 0 && name != prefix + "lock";
  }
  return found;
}

unsigned modeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// Dotfiles setups keep their files in one folder and link them where they
// are used: a bank or program saved over a link, and the settings written
// through the edition's linked settings file, go into the file the link
// names, and the link stays.
TEST_F(PresetBarFilesTest, WritingThroughALinkChangesItsTarget) {
  const std::string settingsTarget = dotfiles / (std::string(ardenEdition().bundleId) + ".conf");
  const struct {
    BarWrite write;
    std::string target;
    std::string before;
  } cases[] = {
      {{"bank", kSaveBank, user / "bank.vtb"}, dotfiles / "bank.vtb", "an earlier bank"},
      {{"program", kSavePreset, user / "program.vtp"}, dotfiles / "program.vtp",
       "an earlier program"},
      {{"settings", kStoreA, settingsFile()}, settingsTarget, "[int32]\nlatencycomp=1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write.name);
    std::ofstream(c.target) << c.before;
    std::filesystem::create_symlink(c.target, c.write.path);
    write(c.write);
    const bool linked = std::filesystem::is_symlink(c.write.path);
    EXPECT_TRUE(linked) << "the link was replaced";
    if (linked) {
      EXPECT_EQ(std::filesystem::read_symlink(c.write.path), c.target);
    }
    if (c.write.button == kSaveBank) {
      EXPECT_TRUE(readFileBytes(c.target) == bankBytes());
    } else if (c.write.button == kSavePreset) {
      EXPECT_TRUE(readFileBytes(c.target) == programBytes());
    } else {
      EXPECT_TRUE(memory(dotfiles.path(), "MemoAPreset") == programBytes());
      EXPECT_EQ(Preferences(ardenEdition().bundleId, dotfiles.path()).copyInt32("latencycomp"), 1);
    }
  }
  EXPECT_TRUE(dialogs->alerts.empty());
}

// A file its owner made read-only is not written over, nor anything that is
// not a regular file, nor a settings file holding a NUL byte (its reader
// cannot read it whole).  A bank or program save says why in its alert; the
// settings say it in one line on standard error, and the change waits: once
// the file is mended, the next write brings it.
TEST_F(PresetBarFilesTest, ReadOnlyAndDamagedFilesAreNotWrittenOver) {
  const std::string settings = settingsFile();
  const std::string kept = "Velora: " + settings +
                           " is kept as it is and settings are not saved to it: ";
  const std::string earlierSettings = "[int32]\nlatencycomp=1\n";
  using Make = std::function<void(const std::string& path)>;
  const auto fileWith = [](std::string bytes, unsigned mode) -> Make {
    return [bytes, mode](const std::string& path) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      chmod(path.c_str(), mode);
    };
  };
  const Make pipe = [](const std::string& path) { mkfifo(path.c_str(), 0644); };
  const Make mendMode = [](const std::string& path) { chmod(path.c_str(), 0600); };
  const Make remove = [](const std::string& path) { std::filesystem::remove(path); };
  const struct {
    BarWrite write;
    Make make;
    std::string alert;   // empty: none
    std::string stderrLine;  // empty: none
    Make mend;
    CPoint again;  // the write once the file is mended
  } cases[] = {
      {{"read-only bank", kSaveBank, user / "bank.vtb"}, fileWith("an earlier bank", 0444),
       "Could not save bank file:\n" + user / "bank.vtb" + "\nThe file is read-only", "",
       mendMode, kSaveBank},
      {{"read-only program", kSavePreset, user / "program.vtp"},
       fileWith("an earlier program", 0400),
       "Could not save preset file:\n" + user / "program.vtp" + "\nThe file is read-only", "",
       mendMode, kSavePreset},
      {{"named pipe at the bank path", kSaveBank, user / "pipe.vtb"}, pipe,
       "Could not save bank file:\n" + user / "pipe.vtb" + "\nNot a regular file", "", remove,
       kSaveBank},
      {{"read-only settings", kStoreA, settings}, fileWith(earlierSettings, 0400), "",
       kept + "the file is read-only; make it writable to save settings again\n", mendMode,
       kStoreB},
      {{"settings holding a NUL byte", kStoreA, settings},
       fileWith(earlierSettings + std::string(1, '\0') + "[float32]\nautozoom=0.5\n", 0600), "",
       kept + "the file holds a NUL byte; mend or remove it to save settings again\n",
       fileWith(earlierSettings, 0600), kStoreB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write.name);
    const std::string& path = c.write.path;
    c.make(path);
    const unsigned mode = modeOf(path);
    const std::string bytes = S_ISREG(mode) ? readFileBytes(path) : "";
    dialogs->alerts.clear();
    testing::internal::CaptureStderr();
    write(c.write);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrLine);
    EXPECT_EQ(dialogs->alerts,
              c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
    EXPECT_EQ(modeOf(path), mode);
    if (S_ISREG(mode)) {
      EXPECT_TRUE(readFileBytes(path) == bytes) << "written over";
    }
    EXPECT_EQ(temporariesBeside(path), 0);

    c.mend(path);
    dialogs->alerts.clear();
    testing::internal::CaptureStderr();
    write({c.write.name, c.again, path});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(dialogs->alerts.empty());
    if (c.again == kSaveBank) {
      EXPECT_TRUE(readFileBytes(path) == bankBytes());
    } else if (c.again == kSavePreset) {
      EXPECT_TRUE(readFileBytes(path) == programBytes());
    } else {
      const std::string folder = configHome.path() + "/vantor";
      EXPECT_TRUE(memory(folder, "MemoAPreset") == programBytes()) << "the change did not wait";
      EXPECT_TRUE(memory(folder, "MemoBPreset") == programBytes());
      EXPECT_EQ(Preferences(ardenEdition().bundleId, folder).copyInt32("latencycomp"), 1);
      std::filesystem::remove(path);
    }
  }
}

// A host restores a bank whose name fields were filled elsewhere, some all
// 24 bytes without a NUL.  Each name is cut once as it is read; stepping
// through the programs then changes no name, and the bar shows what the
// store keeps and the host reads.
TEST_F(PresetBarTest, BrowsingProgramsLeavesTheirNamesAsTheyEntered) {
  const struct {
    std::string field;
    std::string kept;
  } names[] = {
      {"Bright Vocal Presence \xC3\xA9", "Bright Vocal Presence "},  // UTF-8, 24 bytes
      {"Kick Drum Tight Low End\xC3", "Kick Drum Tight Low End"},  // 24, a cut character
      {"Bright Vocal Presence \xC3", "Bright Vocal Presence \xC3"},  // 23, a cut character
      {"Caf\xE9 cr\xE8me br\xFBl\xE9" "e Dark!!", "Caf\xE9 cr\xE8me br\xFBl\xE9" "e Dark!"},
      {"Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e",
       "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e"},
  };
  const auto hostChunk = [this] {
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + (size > 0 ? size : 0));
  };
  openWindow();
  std::vector<uint8_t> chunk = hostChunk();
  ASSERT_FALSE(chunk.empty());
  for (int p = 1; p <= 5; ++p) {
    const std::string& field = names[p - 1].field;
    ASSERT_LE(field.size(), size_t{kPresetNameSize});
    uint8_t* name = chunk.data() + 8 + stored::nameOffset(p);
    std::memset(name, 0, kPresetNameSize);
    std::memcpy(name, field.data(), field.size());
  }
  ASSERT_EQ(dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data()), 0);
  idleAfter(30);

  const auto storedName = [this](int p) {
    return std::string(plugin->presets()[p].name, kPresetNameSize);
  };
  for (int p = 1; p <= 5; ++p) {
    SCOPED_TRACE(p);
    const std::string& kept = names[p - 1].kept;
    EXPECT_EQ(storedName(p), kept + std::string(kPresetNameSize - kept.size(), '\0'));
    EXPECT_EQ(text(effGetProgramNameIndexed, p), kept);
    EXPECT_EQ(menu()->getEntryTitle(p), kept);
  }
  std::vector<std::string> entered;
  for (int p = 0; p < kNumPrograms; ++p) entered.push_back(storedName(p));
  const std::vector<uint8_t> restored = hostChunk();

  // Over to program 6 and back, then once more.
  for (int round = 0; round < 2; ++round)
    for (const CPoint& side : {kRockerRight, kRockerLeft})
      for (int step = 0; step < 6; ++step) {
        click(side);
        idleAfter(30);
        const int64_t p = plugin->getPresetNo();
        SCOPED_TRACE(p);
        EXPECT_EQ(nameField()->getText(), programName());
        EXPECT_EQ(programName(), text(effGetProgramNameIndexed, static_cast<VstInt32>(p)));
        EXPECT_EQ(storedName(static_cast<int>(p)), entered[static_cast<size_t>(p)]);
      }
  EXPECT_EQ(plugin->getPresetNo(), 0);
  for (int p = 0; p < kNumPrograms; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(storedName(p), entered[static_cast<size_t>(p)]);
    if (p >= 1 && p <= 5) {
      EXPECT_EQ(text(effGetProgramNameIndexed, p), names[p - 1].kept);
    }
  }
  EXPECT_EQ(hostChunk(), restored) << "the host saves the bank it restored";
}

TEST_F(PresetBarTest, AHostThreadOnlyStoresWhatTheBarShowsTillTheNextIdle) {
  openWindow();
  plugin->setPresetNo(3);
  const std::string before = nameField()->getText();
  std::thread host([this] {
    char name[] = "Renamed by the host";
    dispatch(effSetProgramName, 0, 0, name);
  });
  host.join();
  EXPECT_EQ(nameField()->getText(), before);
  idleAfter(30);
  EXPECT_EQ(nameField()->getText(), "Renamed by the host");
  EXPECT_EQ(menu()->getEntryTitle(3), "Renamed by the host");
  // While the window is closed nothing is kept; the next open reads the store.
  dispatch(effEditClose);
  char other[] = "Renamed again";
  dispatch(effSetProgramName, 0, 0, other);
  openWindow();
  EXPECT_EQ(nameField()->getText(), "Renamed again");
  EXPECT_EQ(menu()->getEntryTitle(3), "Renamed again");
}

// Names in bytes from elsewhere: a Latin-1 name from another machine's
// bank, and a UTF-8 name a host cut inside a character.  The bar draws
// them, and every control after them, and leaves their bytes as they are.
TEST_F(PresetBarTest, NamesThatAreNotUtf8LeaveTheWholeBarDrawn) {
  const std::string names[] = {"Caf\xE9 cr\xE8me br\xFBl\xE9",
                               "Gr\xC3\xB6\xC3\x9F" "e Bass \xE2\x82"};
  for (const std::string& bytes : names) {
    SCOPED_TRACE(bytes);
    PresetRecord& record = plugin->presets()[0];
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, bytes.data(), bytes.size());
    plugin->setPresetNo(0);
    openWindow();
    idleAfter(25);
    // The name field's ink, then the rocker and the buttons drawn after it.
    const CRect field = nameField()->getViewSize();
    int ink = 0;
    for (auto y = static_cast<int>(field.top) + 2; y < static_cast<int>(field.bottom) - 2; ++y)
      for (auto x = static_cast<int>(field.left) + 2; x < static_cast<int>(field.right) - 2; ++x)
        ink += screen()->pixel(x, y).red < 120 ? 1 : 0;
    EXPECT_GT(ink, 20) << "the name is drawn";
    expectShown(screen(), 995, CPoint(0, 0), CRect(340, 494, 370, 507));  // rocker
    expectShown(screen(), 991, CPoint(0, 0), CRect(388, 494, 405, 509));  // store A
    expectShown(screen(), 990, CPoint(0, 0), CRect(486, 494, 503, 509));  // recall B
    expectShown(screen(), 989, CPoint(0, 0), CRect(729, 496, 740, 505));  // manual

    // The program menu: the entries after the name are drawn too.
    click(CPoint(326, 500));
    ASSERT_NE(frame()->getPopup(), nullptr);
    idleAfter(25);
    const CRect list = frame()->getPopup()->getViewSize();
    int text = 0;
    for (auto y = static_cast<int>(list.top); y < static_cast<int>(list.bottom); ++y)
      for (auto x = static_cast<int>(list.getCenter().x); x < static_cast<int>(list.right); ++x)
        text += screen()->pixel(x, y).red > 150 ? 1 : 0;
    EXPECT_GT(text, 100) << "the second column's titles";
    pressKey(VKEY_ESCAPE);
    EXPECT_EQ(frame()->getPopup(), nullptr);

    EXPECT_EQ(nameField()->getText(), bytes);
    EXPECT_EQ(std::string(record.name), bytes) << "the stored bytes stay";
    dispatch(effEditClose);
  }
}

// Names of up to 23 characters show whole in the name field, read as
// pixels between its frame lines: in a size of the field's font down to 8
// pixels, clear of the text area's edges (so nothing is clipped).  A name
// too wide even then starts at the left edge and ends in a mark.
TEST_F(PresetBarTest, NamesOfUpTo23CharactersShowWholeInTheNameField) {
  openWindow();
  const CRect field = nameField()->getViewSize();
  // The frame's columns, and the rows between its lines.
  const int left = static_cast<int>(field.left), right = static_cast<int>(field.right) - 1;
  const int top = static_cast<int>(field.top) + 1, bottom = static_cast<int>(field.bottom) - 2;
  const PixelAt pixel = [this](int x, int y) { return screen()->pixel(x, y); };
  const auto inkOfName = [&](const std::string& name) {
    std::string host = name;
    dispatch(effSetProgramName, 0, 0, host.data());
    idleAfter(30);
    EXPECT_EQ(nameField()->getText(), name);
    return inkColumns(pixel, left + 1, top, right - 1, bottom);
  };
  const CColor ink = nameField()->getFontColor();
  for (const std::string name : {"Kick Drum Tight Low End", "BAXANDALL HIGH SHELF EQ",
                                 "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e 2", "Flat"}) {
    SCOPED_TRACE(name);
    const ColumnSpan shown = inkOfName(name);
    EXPECT_GT(shown.left, left + 2);
    EXPECT_LT(shown.right, right - 2);
    bool whole = false;
    for (int size = kNormalFontSmaller->size; size >= 8; --size) {
      const CFontDesc font{kNormalFontSmaller->name, size, kNormalFontSmaller->bold};
      whole = whole || std::abs(shown.width() - inkOfTextAlone(name, &font, ink).width()) <= 1;
    }
    EXPECT_TRUE(whole) << "ink from " << shown.left << " to " << shown.right;
  }

  // Wide letters: the text starts at the left edge and ends in three dots.
  const ColumnSpan wide = inkOfName(std::string(23, 'W'));
  EXPECT_GT(wide.left, left + 2);
  EXPECT_LE(wide.left, left + 4);
  EXPECT_LT(wide.right, right - 2);
  // The mark: three narrow runs of ink at the right, after the last W.
  std::vector<int> runs{0};
  for (int x = wide.right; x > wide.left && runs.back() <= 2; --x) {
    if (inkColumns(pixel, x, top, x, bottom).width() > 0)
      ++runs.back();
    else if (runs.back() > 0)
      runs.push_back(0);
  }
  runs.pop_back();  // the last W
  EXPECT_EQ(runs.size(), 3u) << "the end mark";
}

// A host's rename keeps 23 bytes, fewer where the cut would split a UTF-8
// character (bytes that are no UTF-8 are cut where the limit falls), and
// the bar shows what was kept.
TEST_F(PresetBarTest, AHostRenameIsCutAtACharacterBoundary) {
  openWindow();
  plugin->setPresetNo(2);
  const std::string a22(22, 'A');
  const struct {
    std::string name;
    size_t kept;
  } cases[] = {
      {a22 + "\xE2\x82\xAC" "x", 22},  // the euro sign: bytes 22 to 24
      {a22 + "\xC3\xA9" "x", 22},      // e acute: bytes 22 and 23
      {a22.substr(1) + "\xC3\xA9\xE2\x82\xAC", 23},
      {a22 + "\xE9\xE8x", 23},         // Latin-1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string host = c.name;
    dispatch(effSetProgramName, 0, 0, host.data());
    idleAfter(30);
    EXPECT_EQ(nameField()->getText(), c.name.substr(0, c.kept));
    EXPECT_EQ(menu()->getEntryTitle(2), c.name.substr(0, c.kept));
    EXPECT_EQ(programName(), c.name.substr(0, c.kept));
  }
}

// A host thread renaming a program while the bar copies the names: the bar
// keeps changes from before its copy, so the rename shows.
TEST_F(PresetBarTest, ARenameWhileTheBarCopiesTheNamesIsShown) {
  openWindow();
  PresetBar bar;
  bar.open(frame(), nullptr, [&bar] {
    PresetBar::Programs programs;
    programs.names.fill("Before");
    programs.current = 3;
    // The host renames program 3 after the copy read its name.
    bar.setEntryTitle(3, "Renamed");
    bar.showName("Renamed");
    return programs;
  });
  bar.applyPending();
  EXPECT_EQ(bar.nameField()->getText(), "Renamed");
  EXPECT_EQ(bar.programMenu()->getEntryTitle(3), "Renamed");
  EXPECT_EQ(bar.programMenu()->getEntryTitle(4), "Before");
  bar.close();
}

using PresetBarStress = PresetBarTest;

// The window renames programs and steps through them while a host thread
// reads their names and saves the bank (run under ThreadSanitizer in CI).
TEST_F(PresetBarStress, TheWindowRenamesProgramsWhileTheHostReadsAndSavesThem) {
  openWindow();
  std::atomic<bool> done{false};
  std::thread host([this, &done] {
    char name[kPresetNameSize];
    for (VstInt32 k = 0; !done; ++k) {
      dispatch(effGetProgramName, 0, 0, name);
      dispatch(effGetProgramNameIndexed, k % kNumPrograms, 0, name);
      void* data = nullptr;
      dispatch(effGetChunk, 0, 0, &data);
    }
  });
  const char* names[] = {"Renamed", "Another name"};
  for (int i = 0; i < 30; ++i) {
    click(kNameField);
    type(names[i % 2]);
    pressReturn();
    click(kRockerRight);
    click(kRockerLeft);
    idleAfter(30);
  }
  done = true;
  host.join();
  EXPECT_EQ(programName(), "Another name");
  EXPECT_EQ(nameField()->getText(), "Another name");
}

// The manual button with its places (a scratch home and system folder) and
// PATH of the test's choosing: what is installed on the machine plays no part.
class ManualButtonTest : public PresetBarTest {
 protected:
  void SetUp() override {
    PresetBarTest::SetUp();
    editor->setManualPlaces({home.path(), systemCopy});
  }
  static void writeManual(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "%PDF-1.5\n";
  }
  void installManual() { writeManual(home / kManualHomePath); }
  // An opener on PATH that writes its arguments into a file.
  std::string fakeOpener() { return writeRecordingProgram(bin / "xdg-open"); }
  void expectAlertAndReleasedButton() {
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0],
              "Could not open manual file:\n~/\"Documents/Vantor/Velora/Velora Manual.pdf\"");
    EXPECT_FALSE(editor->presetBar().manualButton()->isPressed());
  }
  // Presses the button and expects the opener to be given path.
  void expectOpened(const std::string& arguments, const std::string& path) {
    openWindow();
    frame()->platformOnMouseDown(kManual, kLButton);
    EXPECT_TRUE(dialogs->alerts.empty());
    EXPECT_FALSE(editor->presetBar().manualButton()->isPressed());
    ASSERT_TRUE(waitForFile(arguments));
    EXPECT_EQ(readFileBytes(arguments), path + "\n");
  }

  TempFolder home{"velora-home"};
  TempFolder bin{"velora-bin"};
  TempFolder systemFolder{"velora-doc"};
  const std::string systemCopy = systemFolder / "Velora Manual.pdf";
  ScopedEnv pathVariable{"PATH", bin.path().c_str()};
};

TEST_F(ManualButtonTest, AMissingManualShowsTheAlert) {
  fakeOpener();
  openWindow();
  frame()->platformOnMouseDown(kManual, kLButton);
  expectAlertAndReleasedButton();
}

TEST_F(ManualButtonTest, AMissingOpenerShowsTheAlert) {
  installManual();
  openWindow();
  frame()->platformOnMouseDown(kManual, kLButton);
  expectAlertAndReleasedButton();
}

TEST_F(ManualButtonTest, TheOpenerGetsTheManualsFullPath) {
  installManual();
  expectOpened(fakeOpener(), home / kManualHomePath);
}

TEST_F(ManualButtonTest, TheCopyInstalledForAllUsersOpensWhenTheUserHasNone) {
  writeManual(systemCopy);
  expectOpened(fakeOpener(), systemCopy);
}

}  // namespace
