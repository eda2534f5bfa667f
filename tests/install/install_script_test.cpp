// scripts/install.sh as a user runs it: the install for one user and the
// one for all users, each into a scratch home or system root from the files
// this build made, and their uninstalls, which remove what the install put
// in place and nothing of the user's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/run_program.h"
#include "presets/manual/manual_location.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const kEditions[] = {"VeloraArden", "VeloraBrisk", "VeloraCove"};
const std::string kBuild = VELORA_BUILD_DIR;

// The exit status of scripts/NAME run with the arguments.
int runScript(const char* name, std::vector<std::string> arguments) {
  const std::string script = std::string(VELORA_SOURCE_DIR) + "/scripts/" + name;
  arguments.insert(arguments.begin(), {"/bin/sh", script});
  return runProgram(arguments).exitCode;
}

int runInstallScript(std::vector<std::string> arguments) {
  return runScript("install.sh", std::move(arguments));
}

unsigned modeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Where one kind of install puts its parts, below a scratch home and a
// scratch system root.
struct Layout {
  std::string plugins, bin, manual;
  // Folders the uninstall removes when nothing of anyone else's is in them.
  std::vector<std::string> ownFolders;
  // Folders of the desktop or the system, which stay.
  std::vector<std::string> sharedFolders;
};

struct InstallKind {
  const char* name;
  const char* option;
  bool forAllUsers;
};

void PrintTo(const InstallKind& kind, std::ostream* os) { *os << kind.name; }

class InstallScript : public ::testing::TestWithParam<InstallKind> {
 protected:
  void SetUp() override {
    if (GetParam().forAllUsers) {
      destdir.emplace("DESTDIR", root.path().c_str());
      const std::string usr = root.path() + "/usr/local";
      layout = {usr + "/lib/vst", usr + "/bin", root.path() + kManualSystemPath,
                {usr + "/lib/vst", usr + "/share/doc/velora"}, {usr + "/bin", usr + "/share/doc"}};
    } else {
      destdir.emplace("DESTDIR", nullptr);
      layout = {home / ".vst", home / ".local/bin", home / kManualHomePath,
                {home / ".vst", home / "Documents/Vantor"},
                {home / ".local/bin", home / "Documents"}};
    }
  }
  int install() { return runInstallScript({GetParam().option, "--from", kBuild}); }
  int uninstall() { return runInstallScript({"--uninstall", GetParam().option}); }
  std::vector<std::string> installedFiles() const {
    std::vector<std::string> files;
    for (const char* edition : kEditions) files.push_back(layout.plugins + "/" + edition + ".so");
    files.push_back(layout.bin + "/velora-host");
    files.push_back(layout.manual);
    return files;
  }
  std::string settings() const { return home / ".config/vantor"; }

  TempFolder home{"velora-home"};
  TempFolder root{"velora-root"};
  ScopedEnv homeVariable{"HOME", home.path().c_str()};
  ScopedEnv configVariable{"XDG_CONFIG_HOME", nullptr};
  std::optional<ScopedEnv> destdir;
  Layout layout;
};

TEST_P(InstallScript, PutsEachPartWhereHostsAndTheBarLook) {
  ASSERT_EQ(install(), 0);
  for (const char* edition : kEditions) {
    const std::string installed = layout.plugins + "/" + edition + ".so";
    const std::string built = kBuild + "/plugins/" + edition + ".so";
    EXPECT_TRUE(readFileBytes(installed) == readFileBytes(built)) << installed;
    EXPECT_EQ(modeOf(installed), 0644u) << installed;
  }
  const std::string host = layout.bin + "/velora-host";
  EXPECT_TRUE(readFileBytes(host) == readFileBytes(kBuild + "/host/velora-host")) << host;
  EXPECT_EQ(modeOf(host), 0755u);
  EXPECT_TRUE(readFileBytes(layout.manual) == readFileBytes(VELORA_MANUAL_PDF)) << layout.manual;
  // The preset bar's manual button finds it (the system's copy below the
  // scratch root).
  EXPECT_EQ(installedManual({home.path(), root.path() + kManualSystemPath}), layout.manual);
  if (GetParam().forAllUsers) {
    for (const std::string& folder : layout.ownFolders) EXPECT_EQ(modeOf(folder), 0755u) << folder;
    EXPECT_TRUE(fs::is_empty(home.path())) << "nothing in the home of whoever installs";
  } else {
    EXPECT_TRUE(fs::is_empty(root.path())) << "nothing outside the home";
  }
}

TEST_P(InstallScript, UninstallRemovesWhatItPutInPlaceAndKeepsTheUsersFiles) {
  // Installed and removed again: nothing of it is left.
  ASSERT_EQ(install(), 0);
  ASSERT_EQ(uninstall(), 0);
  for (const std::string& file : installedFiles()) EXPECT_FALSE(fs::exists(file)) << file;
  for (const std::string& folder : layout.ownFolders) EXPECT_FALSE(fs::exists(folder)) << folder;
  for (const std::string& folder : layout.sharedFolders)
    EXPECT_TRUE(fs::is_directory(folder)) << folder;

  // Installed again; the user saves a bank beside the manual, another
  // plug-in lives beside ours, the plug-ins wrote their settings (with the
  // temporary file of a writer that was killed) and the user keeps a copy
  // of them, named as an older Velora named its temporary files.
  ASSERT_EQ(install(), 0);
  const std::string bank = fs::path(layout.manual).parent_path() / "My Bank.vtb";
  const std::string other = layout.plugins + "/Other.so";
  const std::string backup = settings() + "/com.vantor.VeloraArden.conf.tmp.backup";
  writeFile(bank, "the user's bank");
  writeFile(other, "another plug-in");
  writeFile(backup, "the user's copy");
  const std::vector<std::string> settingsFiles = {
      settings() + "/com.vantor.VeloraArden.conf", settings() + "/com.vantor.VeloraArden.conf.lock",
      settings() + "/.com.vantor.VeloraCove.conf.velora-save.AbC123"};
  for (const std::string& file : settingsFiles) writeFile(file, "[int32]\nlatencycomp=1\n");
  ASSERT_EQ(uninstall(), 0);
  for (const std::string& file : installedFiles()) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_EQ(readFileBytes(bank), "the user's bank");
  EXPECT_EQ(readFileBytes(other), "another plug-in");
  EXPECT_EQ(readFileBytes(backup), "the user's copy");
  // Each user's settings are theirs to remove; they go with the install
  // for the user.
  for (const std::string& file : settingsFiles)
    EXPECT_EQ(fs::exists(file), GetParam().forAllUsers) << file;
  if (!GetParam().forAllUsers) {
    fs::remove(backup);
    ASSERT_EQ(uninstall(), 0);
    EXPECT_FALSE(fs::exists(settings())) << "the settings folder goes once empty";
    EXPECT_TRUE(fs::is_directory(home / ".config"));
  }
}

// Folders kept as symbolic links elsewhere (a dotfiles setup): the install
// goes through them, and the uninstall removes our files from the folders
// they lead to, leaves links and folders in place, and goes on to the rest.
TEST_P(InstallScript, UninstallGoesThroughLinkedFoldersAndKeepsThem) {
  const std::string elsewhere = GetParam().forAllUsers ? root / "elsewhere" : home / "dotfiles";
  std::vector<std::string> linked = {layout.plugins, fs::path(layout.manual).parent_path()};
  if (!GetParam().forAllUsers) linked.push_back(settings());
  for (size_t i = 0; i < linked.size(); ++i) {
    const std::string target = elsewhere + "/" + std::to_string(i);
    fs::create_directories(target);
    fs::create_directories(fs::path(linked[i]).parent_path());
    fs::create_directory_symlink(target, linked[i]);
  }
  ASSERT_EQ(install(), 0);
  const std::string settingsFile = settings() + "/com.vantor.VeloraBrisk.conf";
  if (!GetParam().forAllUsers) writeFile(settingsFile, "[int32]\nlatencycomp=1\n");
  ASSERT_EQ(uninstall(), 0);
  for (const std::string& file : installedFiles()) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_FALSE(fs::exists(settingsFile));
  for (size_t i = 0; i < linked.size(); ++i) {
    EXPECT_TRUE(fs::is_symlink(linked[i])) << linked[i];
    EXPECT_TRUE(fs::is_directory(elsewhere + "/" + std::to_string(i))) << linked[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InstallScript,
                         ::testing::Values(InstallKind{"ForOneUser", "--user", false},
                                           InstallKind{"ForAllUsers", "--system", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every file, folder and link below the folder by its place: its kind,
// mode and owner, and a file's bytes or a link's target.
std::map<std::string, std::string> entriesBelow(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string path = entry.path();
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) continue;
    std::string what = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + ":" +
                       std::to_string(info.st_gid);
    if (S_ISREG(info.st_mode)) what += " " + readFileBytes(path);
    if (S_ISLNK(info.st_mode)) what += " -> " + fs::read_symlink(path).string();
    entries[fs::relative(path, folder)] = what;
  }
  return entries;
}

// .ci/run installs both kinds over what the machine holds and removes them
// afterwards: keep-installs.sh, around that, puts back what was there
// before (both installs, here with files of other bytes and modes than the
// run's, and the settings, a link and a copy of the user's among them)
// byte for byte with its modes, and where nothing was installed it leaves
// nothing of the run's.
TEST(KeepInstalls, WhatWasInstalledBeforeARunIsThereAfterIt) {
  for (const bool installedBefore : {true, false}) {
    TempFolder home("velora-home");
    TempFolder root("velora-root");
    TempFolder stash("velora-stash");
    ScopedEnv homeVariable("HOME", home.path().c_str());
    ScopedEnv configVariable("XDG_CONFIG_HOME", nullptr);
    ScopedEnv destdir("DESTDIR", root.path().c_str());
    const auto installBoth = [] {
      ScopedEnv forYou("DESTDIR", nullptr);
      ASSERT_EQ(runInstallScript({"--user", "--from", kBuild}), 0);
    };
    const auto installForAll = [] { ASSERT_EQ(runInstallScript({"--system", "--from", kBuild}), 0); };
    const std::string settings = home / ".config/vantor";
    if (installedBefore) {
      installBoth();
      installForAll();
      writeFile(home / ".local/bin/velora-host", "an older velora-host");
      chmod((home / ".local/bin/velora-host").c_str(), 0700);
      chmod((root.path() + kManualSystemPath).c_str(), 0600);
      writeFile(home / ".vst/Other.so", "another plug-in");
      writeFile(settings + "/com.vantor.VeloraArden.conf", "[int32]\nlatencycomp=1\n");
      chmod((settings + "/com.vantor.VeloraArden.conf").c_str(), 0640);
      writeFile(settings + "/com.vantor.VeloraArden.conf.lock", "");
      writeFile(settings + "/com.vantor.VeloraArden.conf.tmp.backup", "the user's copy");
      writeFile(home / "dotfiles/brisk.conf", "[float32]\nautozoom=0.5\n");
      fs::create_symlink("../../dotfiles/brisk.conf", settings + "/com.vantor.VeloraBrisk.conf");
    } else {
      // Folders of the desktop and the system, which a machine has.
      for (const std::string& folder :
           {home / ".local/bin", home / "Documents", home / ".config", root / "usr/local/bin",
            root / "usr/local/lib", root / "usr/local/share/doc"})
        fs::create_directories(folder);
    }
    const auto before = std::make_pair(entriesBelow(home.path()), entriesBelow(root.path()));

    ASSERT_EQ(runScript("keep-installs.sh", {"save", stash.path()}), 0);
    installBoth();
    installForAll();
    writeFile(settings + "/com.vantor.VeloraArden.conf", "[int32]\nlatencycomp=2\n");
    writeFile(settings + "/com.vantor.VeloraCove.conf", "[int32]\nlatencycomp=0\n");
    ASSERT_EQ(runScript("keep-installs.sh", {"restore", stash.path()}), 0);
    const auto after = std::make_pair(entriesBelow(home.path()), entriesBelow(root.path()));
    EXPECT_EQ(after.first, before.first) << "installed before: " << installedBefore;
    EXPECT_EQ(after.second, before.second) << "installed before: " << installedBefore;
  }
}

// The preset bar's manual button opens the user's own copy when there is
// one (it may be newer), else the one installed for all users.
TEST(ManualLocation, TheUsersCopyComesFirstThenTheSystems) {
  TempFolder home("velora-home");
  TempFolder system("velora-root");
  const std::string own = home / kManualHomePath;
  const std::string shared = system / "Velora Manual.pdf";
  const ManualPlaces places{home.path(), shared};
  EXPECT_EQ(installedManual(places), std::nullopt);
  writeFile(shared, "%PDF");
  EXPECT_EQ(installedManual(places), shared);
  EXPECT_EQ(installedManual({"", shared}), shared) << "no home folder known";
  fs::create_directories(own);  // a folder where the file belongs is no manual
  EXPECT_EQ(installedManual(places), shared);
  fs::remove(own);
  writeFile(own, "%PDF");
  EXPECT_EQ(installedManual(places), own);
}

// Wrong forms of the command are refused before anything is built, written
// or removed.
TEST(InstallScriptUsage, WrongFormsAreRefused) {
  TempFolder home("velora-home");
  TempFolder root("velora-root");
  ScopedEnv homeVariable("HOME", home.path().c_str());
  ScopedEnv destdir("DESTDIR", root.path().c_str());
  const std::vector<std::vector<std::string>> refused = {
      {"--everywhere"},
      {"--user", "--system", "--from", kBuild},
      {"--system", "--from"},
      {"--uninstall", "--from", kBuild},
      {"--list", "--from", kBuild},
      {"--list", "--uninstall"},
      {"--user", "--from", kBuild},  // DESTDIR is for the install for all users
  };
  for (const auto& arguments : refused) {
    std::string shown;
    for (const std::string& a : arguments) shown += a + " ";
    EXPECT_EQ(runInstallScript(arguments), 2) << shown;
  }
  EXPECT_TRUE(fs::is_empty(home.path()));
  EXPECT_TRUE(fs::is_empty(root.path()));
}

}  // namespace
