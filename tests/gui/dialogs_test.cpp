// File selector and alerts through the editor's desktop dialogs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sdk/gui/aeffguieditor.h"
#include "sdk/gui/cfileselector.h"
#include "sdk/gui/desktop_dialogs.h"
#include "tests/gui/kit_fixture.h"
#include "platform/xplat_alert.h"
#include "tests/support/fake_dialogs.h"

namespace {

// The selector runs through the fake dialogs put into the fixture's editor. It must pass on every
// setting and add the default extension to a chosen save path that has none.
TEST(FileSelector, SaveDialogCarriesTitleFilterNameAndFolderAndAddsTheExtension) {
  HeadlessFrameTest t;
  FakeDialogs fake;
  t.editor.dialogs = &fake;
  CNewFileSelector* selector = CNewFileSelector::create(t.frame, CNewFileSelector::kSelectSaveFile);
  ASSERT_NE(selector, nullptr);
  CFileExtension preset("Vantor Preset", "vtp");
  selector->setTitle("Save preset");
  selector->setDefaultExtension(preset);
  selector->addFileExtension(preset);
  selector->setDefaultSaveName("Warm pad");
  selector->setInitialDirectory("/home/user/presets/");
  // The answer the fake returns, with no extension, as a user might type it.
  fake.answer = "/home/user/presets/Warm pad";
  ASSERT_TRUE(selector->runModal());
  ASSERT_EQ(selector->getNumSelectedFiles(), 1);
  // The default extension ".vtp" has been added to the returned path.
  EXPECT_STREQ(selector->getSelectedFile(0), "/home/user/presets/Warm pad.vtp");
  // An index past the number of selected files gives null, not a string.
  EXPECT_EQ(selector->getSelectedFile(1), nullptr);

  ASSERT_EQ(fake.requests.size(), 1u);
  const FileDialogRequest& request = fake.requests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Save preset");
  EXPECT_EQ(request.initialDirectory, "/home/user/presets/");
  // The suggested name gets the default extension too: "Warm pad" becomes "Warm pad.vtp".
  EXPECT_EQ(request.defaultName, "Warm pad.vtp");
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].description, "Vantor Preset");
  EXPECT_EQ(request.filters[0].extension, "vtp");

  // With no answer set, the fake acts as a cancelled dialog: runModal fails and the earlier
  // selection is cleared.
  fake.answer.reset();  // cancelled
  EXPECT_FALSE(selector->runModal());
  EXPECT_EQ(selector->getNumSelectedFiles(), 0);
  // The selector is released with forget rather than delete.
  selector->forget();
}

TEST(FileSelector, CannotBeCreatedWithoutDialogs) {
  HeadlessFrameTest t;
  EXPECT_EQ(CNewFileSelector::create(t.frame), nullptr);  // the editor offers none
  FakeDialogs fake;
  // Dialogs that exist but report themselves unavailable are refused just like missing ones.
  fake.available = false;
  t.editor.dialogs = &fake;
  EXPECT_EQ(CNewFileSelector::create(t.frame), nullptr);
  // A null frame also gives no selector.
  EXPECT_EQ(CNewFileSelector::create(nullptr), nullptr);
}

// In an open dialog the filter does not lead to any extension being added to the chosen path.
TEST(FileSelector, AnOpenDialogKeepsTheChosenPathAsItIs) {
  HeadlessFrameTest t;
  FakeDialogs fake;
  t.editor.dialogs = &fake;
  CNewFileSelector* selector = CNewFileSelector::create(t.frame, CNewFileSelector::kSelectFile);
  selector->addFileExtension(CFileExtension("Vantor Bank", "vtb"));
  fake.answer = "/tmp/bank";
  ASSERT_TRUE(selector->runModal());
  EXPECT_STREQ(selector->getSelectedFile(0), "/tmp/bank");
  EXPECT_FALSE(fake.requests[0].save);
  selector->forget();
}

// The editor has no effect. It takes ownership of the dialogs, so a raw pointer is kept to read
// the recorded alerts.
TEST(Alerts, TheEditorsAlertGoesThroughItsDialogs) {
  AEffGUIEditor editor(nullptr);
  auto fake = std::make_unique<FakeDialogs>();
  FakeDialogs* seen = fake.get();
  editor.setDesktopDialogs(std::move(fake));
  editor.displayAlert("Could not open manual file:\n~/x");
  // The alert text reaches the dialogs unchanged, line break included.
  EXPECT_EQ(seen->alerts, (std::vector<std::string>{"Could not open manual file:\n~/x"}));
}

TEST(Alerts, WithoutADisplayTheAlertGoesToStandardError) {
  // Removing both display variables leaves the process with no display. Every later test in the
  // same process also runs without them.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  testing::internal::CaptureStderr();
  XPlatDisplayAlert("Could not open manual file");
  // On standard error the alert is written with a trailing newline.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not open manual file\n");
  // Without a display there are no file dialogs either.
  EXPECT_FALSE(makeSystemDesktopDialogs()->canRunFileDialogs());
}

}  // namespace
