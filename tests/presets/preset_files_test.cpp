// Preset and bank files in a temporary folder.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/presets/preset_fixture.h"

namespace {

namespace fs = std::filesystem;
using Result = CPresetSystemEditor::StoredResult;

// A full 24-byte name has no terminator, so strnlen bounds the read.
std::string nameOf(const PresetRecord& r) { return std::string(r.name, strnlen(r.name, 24)); }

// A missing file gives an empty vector, because the stream then yields no characters.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::vector<uint8_t>(chars.begin(), chars.end());
}

// Creates or truncates the file. The tests use it to plant cut, reversed, foreign or blocking
// files.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

class PresetFiles : public PresetSystemTest {
 protected:
  // Each test works in its own files/ subfolder under the fixture's temporary folder, so directory
  // listings count only what the test made.
  void SetUp() override {
    PresetSystemTest::SetUp();
    folder = temp / "files/";
    fs::create_directories(folder);
  }
  std::string folder;
};

TEST_F(PresetFiles, PresetSavedAndLoadedIntoAnotherProgram) {
  fillDistinct(6, "Saved preset");
  plugin->setPresetNo(6);
  const PresetRecord saved = program(6);
  const std::string path = folder + "mine.vtp";
  // Saving also records the folder and the file name as the current directory and the last preset
  // file.
  ASSERT_TRUE(editor().savePresetFile(path.c_str()));
  EXPECT_EQ(readFile(path), editor().PresetToBuffer());
  EXPECT_EQ(std::string(editor().currentDirectory()), folder);
  EXPECT_EQ(std::string(editor().lastPresetFile()), "mine.vtp");

  plugin->setPresetNo(11);
  // The preset goes into the current program, 11, not the one it was saved from, and program 11
  // stays current.
  ASSERT_EQ(editor().loadPresetFile(path.c_str(), false), Result::kApplied);
  EXPECT_EQ(plugin->getPresetNo(), 11);
  EXPECT_EQ(nameOf(program(11)), "Saved preset");
  for (int i = 0; i <= 84; ++i) EXPECT_EQ(program(11).values[i], saved.values[i]) << i;
}

TEST_F(PresetFiles, BankFilesStartAtProgramZeroInEitherByteOrder) {
  fillDistinct(7, "Seven");
  plugin->setPresetNo(7);
  const std::string path = folder + "bank.vtb";
  ASSERT_TRUE(editor().saveBankFile(path.c_str()));
  EXPECT_EQ(std::string(editor().lastBankFile()), "bank.vtb");
  std::vector<uint8_t> reversed = readFile(path);
  // 60689 bytes, which is the chunk's size without its 8 bytes of version and ID.
  ASSERT_EQ(reversed.size(), 60689u);
  // Puts every field into the other byte order, which loading must detect without being told.
  stored::reverseBuffer(reversed);
  const std::string reversedPath = folder + "other-order.vtb";
  writeFile(reversedPath, reversed);

  for (const std::string& p : {path, reversedPath}) {
    SCOPED_TRACE(p);
    plugin->initPresets();
    plugin->setPresetNo(3);
    ASSERT_EQ(editor().loadBankFile(p.c_str(), false), Result::kApplied);
    EXPECT_EQ(plugin->getPresetNo(), 0);
    EXPECT_EQ(nameOf(program(7)), "Seven");
    // Applying the bank tells the editor through presetChange.
    EXPECT_EQ(editor().events.back(), "presetChange");
  }
  // Marked endian-reversed, a file in our own order is not read.
  const PresetSystemSnapshot before = snapshot();
  // Marked as reversed, a native file must not be applied, and nothing may change.
  EXPECT_NE(editor().loadBankFile(path.c_str(), true), Result::kApplied);
  EXPECT_TRUE(snapshot() == before);
}

// Missing files, a 4-byte file and a file with one bit flipped answer kIgnored, and files cut 10
// bytes short answer kRefused. Neither kind of failure changes the snapshot. The name chosen, even
// an empty one, still becomes the last file.
TEST_F(PresetFiles, UnreadableFilesChangeNothing) {
  const std::string preset = folder + "p.vtp";
  ASSERT_TRUE(editor().savePresetFile(preset.c_str()));
  std::vector<uint8_t> bytes = readFile(preset);
  bytes.resize(bytes.size() - 10);
  writeFile(folder + "cut.vtp", bytes);
  ASSERT_TRUE(editor().saveBankFile((folder + "b.vtb").c_str()));
  bytes = readFile(folder + "b.vtb");
  bytes.resize(bytes.size() - 10);
  writeFile(folder + "cut.vtb", bytes);
  writeFile(folder + "tiny.vtp", {1, 2, 3, 4});
  std::vector<uint8_t> foreign = readFile(preset);
  // Flipping one bit in byte 1 gives a file this plug-in does not take as its own, as the kIgnored
  // cases expect.
  foreign[1] ^= 1;
  writeFile(folder + "foreign.vtp", foreign);

  plugin->setPresetNo(5);
  const struct {
    std::string file;
    bool bank;
    Result result;
  } cases[] = {{"missing.vtp", false, Result::kIgnored}, {"missing.vtb", true, Result::kIgnored},
               {"tiny.vtp", false, Result::kIgnored},    {"foreign.vtp", false, Result::kIgnored},
               {"foreign.vtp", true, Result::kIgnored},  {"cut.vtp", false, Result::kRefused},
               {"cut.vtb", true, Result::kRefused},      {"", true, Result::kIgnored}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + (c.bank ? " as bank" : " as preset"));
    const PresetSystemSnapshot before = snapshot();
    const std::string path = folder + c.file;
    EXPECT_EQ(c.bank ? editor().loadBankFile(path.c_str(), false)
                     : editor().loadPresetFile(path.c_str(), false),
              c.result);
    EXPECT_TRUE(snapshot() == before);
    // The chosen name is remembered all the same.
    EXPECT_EQ(std::string(c.bank ? editor().lastBankFile() : editor().lastPresetFile()), c.file);
  }
  // This plug-in's preset loaded as a bank: not read, and program 0 selected.
  EXPECT_EQ(editor().loadBankFile(preset.c_str(), false), Result::kOtherKind);
  EXPECT_EQ(plugin->getPresetNo(), 0);
}

// The alert says why the file could not be saved.
TEST_F(PresetFiles, FailedSaveKeepsTheOldFileAndTellsTheUser) {
  // Saving over a file keeps its permissions.
  const std::string path = folder + "shared.vtb";
  // A 3-byte file with mode 0644 stands at the path first. The save replaces it with a full bank
  // but keeps its mode.
  writeFile(path, {9, 9, 9});
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  ASSERT_TRUE(editor().saveBankFile(path.c_str()));
  EXPECT_EQ(readFile(path).size(), 60689u);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // What stands at the path (a folder with a file in it) cannot be replaced.
  const std::string blocked = folder + "blocked.vtp";
  // A non-empty directory at the target makes the save fail. The alert gives the path and the
  // system's error text, and the file inside stays.
  fs::create_directories(blocked);
  writeFile(blocked + "/inside", {1});
  EXPECT_FALSE(editor().savePresetFile(blocked.c_str()));
  EXPECT_EQ(editor().dialogs->alerts,
            std::vector<std::string>{"Could not save preset file:\n" + blocked +
                                     "\nIs a directory"});
  EXPECT_EQ(readFile(blocked + "/inside"), std::vector<uint8_t>{1});

  const std::string missing = folder + "no/such/folder/x.vtb";
  // A path through missing folders fails with the system's "No such file or directory".
  EXPECT_FALSE(editor().saveBankFile(missing.c_str()));
  EXPECT_EQ(editor().dialogs->alerts.back(),
            "Could not save bank file:\n" + missing + "\nNo such file or directory");
  // Nothing half-written is left behind.
  size_t entries = 0;
  // Only the top level of the folder is counted, not what is inside blocked.vtp.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 2u);  // shared.vtb and blocked.vtp
}

// Any name the file system takes is saved, however little room it leaves
// for the temporary name beside it, and no temporary file stays.
TEST_F(PresetFiles, NamesUpToTheSystemsLimitAreSaved) {
  // The longest file name in bytes that the folder's file system takes. The cases below take 4
  // bytes for the extension and up to 9 off the limit.
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  ASSERT_GE(limit, 16);
  const auto longest = static_cast<size_t>(limit);
  // Two-byte characters up to the limit, then the extension.
  std::string accented;
  while (accented.size() + 2 + 4 <= longest) accented += "\xc3\xa9";
  // A bank name exactly at the limit, one 5 bytes shorter, and a preset name of two-byte é
  // characters padded with e. With a limit of 255, for example, that is 125 é (250 bytes), one e
  // and .vtp, 255 bytes in all.
  const struct {
    std::string name;
    bool bank;
  } cases[] = {{std::string(longest - 4, 'n') + ".vtb", true},
               {std::string(longest - 9, 'n') + ".vtb", true},
               {accented + std::string(longest - 4 - accented.size(), 'e') + ".vtp", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.name.size()) + " bytes");
    const std::string path = folder + c.name;
    // Each save must succeed even when the name leaves no room for a longer temporary name beside
    // it.
    ASSERT_TRUE(c.bank ? editor().saveBankFile(path.c_str()) : editor().savePresetFile(path.c_str()));
    EXPECT_EQ(readFile(path), c.bank ? editor().BankToBuffer() : editor().PresetToBuffer());
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
  // Exactly the three saved files, with no temporary file left over.
  EXPECT_EQ(left.size(), 3u) << "a temporary file is left";
  EXPECT_TRUE(editor().dialogs->alerts.empty());
}

// Dialogs appear only while the editor is open. Each offers one file type and starts in the
// remembered folder with the remembered name.
TEST_F(PresetFiles, DialogsOfferOneTypeAndStartInTheCurrentFolder) {
  FakeDialogs& fake = *editor().dialogs;
  fake.answer = folder + "first.vtb";
  // Before effEditOpen there is no frame, so no dialog is requested and nothing is saved.
  editor().saveBank();  // no window: no dialog
  EXPECT_TRUE(fake.requests.empty());

  dispatch(effEditOpen);
  fillDistinct(2, "Dialog");
  plugin->setPresetNo(2);
  // The answer has no extension, so the saved file is Dialog.vtp.
  fake.answer = folder + "Dialog";  // the selector adds the extension
  editor().savePreset();
  ASSERT_EQ(fake.requests.size(), 1u);
  EXPECT_TRUE(fake.requests[0].save);
  EXPECT_EQ(fake.requests[0].title, "Save preset");
  ASSERT_EQ(fake.requests[0].filters.size(), 1u);
  EXPECT_EQ(fake.requests[0].filters[0].description, "Vantor Preset");
  EXPECT_EQ(fake.requests[0].filters[0].extension, "vtp");
  // Empty, because this instance has not yet saved or loaded anything.
  EXPECT_EQ(fake.requests[0].initialDirectory, "");
  EXPECT_EQ(readFile(folder + "Dialog.vtp"), editor().PresetToBuffer());

  // The next dialogs start where the last one ended, with its name.
  fake.answer.reset();  // cancelled: nothing saved
  // A cancelled dialog is still recorded. Its request shows the folder and name of the last save.
  editor().savePreset();
  EXPECT_EQ(fake.requests[1].initialDirectory, folder);
  EXPECT_EQ(fake.requests[1].defaultName, "Dialog.vtp");

  fake.answer = folder + "Dialog.vtp";
  plugin->setPresetNo(8);
  // The reversed mark shows in the title. The file is native, so program 8 keeps its name until
  // the plain load.
  editor().loadPreset(true);
  EXPECT_EQ(fake.requests[2].title, "Load preset (endian-reversed)");
  EXPECT_FALSE(fake.requests[2].save);
  EXPECT_NE(nameOf(program(8)), "Dialog");  // our own order, marked reversed
  editor().loadPreset(false);
  EXPECT_EQ(nameOf(program(8)), "Dialog");

  fake.answer = folder + "bank.vtb";
  editor().saveBank();
  EXPECT_EQ(fake.requests.back().title, "Save bank");
  EXPECT_EQ(fake.requests.back().filters[0].description, "Vantor Bank");
  plugin->setPresetNo(5);
  // Loading a bank selects program 0 and remembers the bank's file name.
  editor().loadBank(false);
  EXPECT_EQ(fake.requests.back().title, "Load bank");
  EXPECT_EQ(plugin->getPresetNo(), 0);
  EXPECT_EQ(std::string(editor().lastBankFile()), "bank.vtb");
  dispatch(effEditClose);
}
