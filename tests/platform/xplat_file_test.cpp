/*
 * Exercises the C-style file wrapper: open by name and directory, read, write and close through an
 * opaque handle, and split a path into name and directory. Opening for writing answers 0, while
 * opening the 5-byte file for reading answered 5. A failed open leaves a null handle that read,
 * write and close accept, and the path split leaves its outputs alone when there is no slash and
 * stops each at 256 characters.
 */
#include "platform/xplat_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {


}  // namespace

TEST(XPlatFile, WriteThenReadBack) {
  TempFolder folder("velora-file");
  std::string dir = folder.directory();
  XPlatFileHandle handle = nullptr;
  EXPECT_EQ(XPlatFileOpen("a.vtp", dir.c_str(), &handle, true), 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(XPlatFileWrite(handle, "hello", 5), 5u);
  XPlatFileClose(handle);

  EXPECT_EQ(XPlatFileOpen("a.vtp", dir.c_str(), &handle, false), 5);
  char buffer[8] = {};
  EXPECT_EQ(XPlatFileRead(handle, buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "hello");
  XPlatFileClose(handle);

  // A read-only file opens for reading.
  std::string path = dir + "a.vtp";
  chmod(path.c_str(), 0444);
  EXPECT_EQ(XPlatFileOpen("a.vtp", dir.c_str(), &handle, false), 5);
  EXPECT_NE(handle, nullptr);
  XPlatFileClose(handle);
}

TEST(XPlatFile, MissingFileGivesNullHandleAndEveryCallIsHarmless) {
  // Seeded non-null so the test shows that a failed open writes null back.
  XPlatFileHandle handle = reinterpret_cast<XPlatFileHandle>(1);
  EXPECT_EQ(XPlatFileOpen("missing.vtp", "/nonexistent-velora/", &handle, false), 0);
  EXPECT_EQ(handle, nullptr);
  char buffer[4];
  EXPECT_EQ(XPlatFileRead(handle, buffer, 4), 0u);
  EXPECT_EQ(XPlatFileWrite(handle, buffer, 4), 0u);
  XPlatFileClose(handle);
}

TEST(XPlatFile, SplitsPathAtTheLastSlash) {
  char name[kXPlatPathCapacity] = "keep";
  char dir[kXPlatPathCapacity] = "keep";
  XPlatGetFileNameAndDir("noslash.vtp", name, dir);
  EXPECT_STREQ(name, "keep");
  EXPECT_STREQ(dir, "keep");
  XPlatGetFileNameAndDir("/a/b/c.vtp", name, dir);
  EXPECT_STREQ(name, "c.vtp");
  EXPECT_STREQ(dir, "/a/b/");

  std::string longName(400, 'x');
  std::string longPath = "/" + std::string(300, 'd') + "/" + longName;
  XPlatGetFileNameAndDir(longPath.c_str(), name, dir);
  EXPECT_EQ(std::strlen(name), 256u);
  EXPECT_EQ(std::strlen(dir), 256u);
}
