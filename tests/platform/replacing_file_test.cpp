// The piece that writes every file the tool and the plug-ins write over:
// a finish that failed stays failed, and a file that a rename would split
// is written in place.
#include "platform/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

size_t entriesIn(const std::string& dir) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++count;
  return count;
}

}  // namespace

// A flush that failed (here: its descriptor gone) leaves the file
// incomplete: asked again, finish must not answer that it is complete, nor
// may the file be put in place.
TEST(ReplacingFile, AFinishThatFailedStaysFailed) {
  TempFolder folder("velora-replacing");
  const std::string target = folder / "bank.fxb";
  std::string reason;
  auto file = ReplacingFile::create(target, {.newFileMode = 0644}, reason);
  ASSERT_TRUE(file) << reason;
  ASSERT_EQ(::close(file->fd()), 0);
  std::string first;
  EXPECT_FALSE(file->finish(first));
  EXPECT_FALSE(first.empty());
  std::string again;
  EXPECT_FALSE(file->finish(again));
  EXPECT_EQ(again, first);
  std::string placed;
  EXPECT_FALSE(file->putInPlace(placed));
  file.reset();
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(entriesIn(folder.path()), 0u);
}

// Settings and preset files go through replaceFile too: one with another
// hard link is written in place, shorter than it was, and both names give
// the new bytes; no temporary file is left.
TEST(ReplacingFile, AFileWithAnotherLinkIsWrittenInPlace) {
  TempFolder folder("velora-replacing");
  const std::string target = folder / "settings.conf";
  std::ofstream(target) << std::string(100000, 'x');
  ASSERT_EQ(::link(target.c_str(), (folder / "linked.conf").c_str()), 0);
  struct stat before {};
  ASSERT_EQ(::stat(target.c_str(), &before), 0);
  std::string reason;
  ASSERT_TRUE(replaceFile(target, "new=1\n", {.newFileMode = 0600}, reason)) << reason;
  // Compared, not printed: the old file was 100 kB.
  EXPECT_TRUE(readFileBytes(target) == "new=1\n");
  EXPECT_TRUE(readFileBytes(folder / "linked.conf") == "new=1\n");
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(entriesIn(folder.path()), 2u);
}
