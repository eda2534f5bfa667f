#include "platform/preferences.h"
#include "platform/file_lock.h"
#include "platform/replacing_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <ctime>
#include <vector>

namespace {

constexpr const char* kDomain = "com.vantor.VeloraArden";


void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

// Runs fn in a child process and answers its exit code (-1 when it died).
int runInChild(const std::function<int()>& fn) {
  pid_t pid = fork();
  if (pid == 0) _exit(fn());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Root ignores file modes; a child that gives up those capabilities sees
// read-only folders and unreadable files as a user does.
bool obeyFileModes() {
  if (geteuid() != 0) return true;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    data[cap / 32].effective &= ~(1u << (cap % 32));
  }
  return syscall(SYS_capset, &header, data) == 0;
}

// A folder holding a preferences file with one key; answers the file's path.
std::string storedFileIn(const std::string& dir) {
  Preferences writer(kDomain, dir);
  writer.setValue("latencycomp", int32_t{2});
  EXPECT_TRUE(writer.synchronize());
  return dir + "/" + kDomain + ".conf";
}

std::string bytesText(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

}  // namespace

TEST(Preferences, EachTypeReadsBackWithItsTypeFromANewStore) {
  TempFolder folder1("velora-prefs");
  std::string dir = folder1.path();
  PreferenceData allBytes;
  for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<uint8_t>(i));
  PreferenceData bank(60697);
  for (size_t i = 0; i < bank.size(); ++i) bank[i] = static_cast<uint8_t>(i * 7 + 3);

  const std::vector<std::pair<std::string, PreferenceValue>> cases = {
      {"latencycomp", int32_t{2}},
      {"intMin", std::numeric_limits<int32_t>::min()},
      {"intMax", std::numeric_limits<int32_t>::max()},
      {"autozoom", 0.5f / 2.0f + 0.1f},
      {"floatTiny", std::numeric_limits<float>::denorm_min()},
      {"floatMax", -std::numeric_limits<float>::max()},
      {"floatInf", std::numeric_limits<float>::infinity()},
      {"CurrDir", std::string("/home/me/Presets d'été/")},
      {"empty", std::string()},
      {"numberText", std::string("2")},
      {"escapes", std::string(" lead\ttab\nline\\back\r trail  ")},
      {"brackets", std::string("[int32]\nkey=1\n#x")},
      {"latin1", bytesText({'C', 0xe9, 'l', 0xff})},
      {"withNul", bytesText({'a', 0, 'b'})},
      {"DefaultBank", bank},
      {"allBytes", allBytes},
      {"noBytes", PreferenceData{}},
  };
  {
    Preferences store(kDomain, dir);
    for (const auto& [key, value] : cases) ASSERT_TRUE(store.setValue(key, value)) << key;
    ASSERT_TRUE(store.synchronize());
  }
  Preferences reread(kDomain, dir);
  for (const auto& [key, value] : cases) {
    auto got = reread.copyValue(key);
    ASSERT_TRUE(got.has_value()) << key;
    EXPECT_EQ(got->index(), value.index()) << key;
    EXPECT_TRUE(*got == value) << key;
  }
  // A text is a text even when it looks like a number.
  EXPECT_FALSE(reread.copyInt32("numberText").has_value());
  EXPECT_EQ(reread.copyString("numberText"), "2");
  // Numbers read as either number type, as number values do.
  EXPECT_EQ(reread.copyFloat("latencycomp"), 2.0f);
  EXPECT_EQ(reread.copyInt32("autozoom"), 0);
  EXPECT_FALSE(reread.copyData("CurrDir").has_value());
  EXPECT_FALSE(reread.copyString("missing").has_value());
  // NaN survives as NaN.
  Preferences nan(kDomain, dir);
  nan.setValue("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(nan.synchronize());
  EXPECT_TRUE(std::isnan(*Preferences(kDomain, dir).copyFloat("nan")));
}

TEST(Preferences, FloatToIntegerReadingSaturates) {
  TempFolder folder("velora-prefs");
  Preferences store(kDomain, folder.path());
  const std::vector<std::pair<float, int32_t>> cases = {
      {2.9f, 2}, {-2.9f, -2}, {1e10f, std::numeric_limits<int32_t>::max()},
      {-1e10f, std::numeric_limits<int32_t>::min()}, {std::nanf(""), 0}};
  for (auto [stored, expected] : cases) {
    store.setValue("n", stored);
    EXPECT_EQ(store.copyInt32("n"), expected) << stored;
  }
}

TEST(Preferences, ChangesAreSeenAtOnceAndReachOtherStoresOnTheirSynchronize) {
  TempFolder folder2("velora-prefs");
  std::string dir = folder2.path();
  Preferences a(kDomain, dir);
  Preferences b(kDomain, dir);
  a.setValue("spanspeed", 0.25f);
  EXPECT_EQ(a.copyFloat("spanspeed"), 0.25f);
  EXPECT_FALSE(b.copyValue("spanspeed"));
  ASSERT_TRUE(a.synchronize());
  EXPECT_FALSE(b.copyValue("spanspeed")) << "b reads the file only when it synchronizes";
  ASSERT_TRUE(b.synchronize());
  EXPECT_EQ(b.copyFloat("spanspeed"), 0.25f);

  // Removal: gone at once in the store, and from the file after synchronize.
  ASSERT_TRUE(b.removeValue("spanspeed"));
  EXPECT_FALSE(b.copyValue("spanspeed"));
  EXPECT_EQ(a.copyFloat("spanspeed"), 0.25f);
  ASSERT_TRUE(b.synchronize());
  ASSERT_TRUE(a.synchronize());
  EXPECT_FALSE(a.copyValue("spanspeed"));
  EXPECT_FALSE(Preferences(kDomain, dir).copyValue("spanspeed"));

  // A key changes type when set with another type.
  a.setValue("latencycomp", std::string("two"));
  ASSERT_TRUE(a.synchronize());
  a.setValue("latencycomp", int32_t{1});
  ASSERT_TRUE(a.synchronize());
  auto value = Preferences(kDomain, dir).copyValue("latencycomp");
  ASSERT_TRUE(value && std::holds_alternative<int32_t>(*value));
}

// A save that must keep the file (more hard links, another user's file)
// writes into it; a reader, new or synchronizing, waits for the writer's
// lock and never reads the file half-written as damaged.
TEST(Preferences, AReaderWaitsWhileAWriterWritesIntoTheFile) {
  TempFolder folder("velora-prefs");
  const std::string dir = folder.path();
  const std::string path = storedFileIn(dir);
  const std::string whole = readFileBytes(path);
  Preferences synchronizing(kDomain, dir);
  for (bool isNew : {true, false}) {
    SCOPED_TRACE(isNew ? "a new reader" : "a synchronizing reader");
    std::optional<int32_t> read;
    std::optional<FileLock> writer(std::in_place, writersLockPath(path), FileLock::Kind::kExclusive);
    ASSERT_TRUE(writer->held());
    writeFile(path, whole.substr(0, whole.size() - 3));  // a line cut short
    std::thread reader([&] {
      if (isNew) {
        read = Preferences(kDomain, dir).copyInt32("latencycomp");
      } else {
        synchronizing.synchronize();
        read = synchronizing.copyInt32("latencycomp");
      }
    });
    // Time enough for a reader that does not wait to read the cut file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    writeFile(path, whole);
    writer.reset();
    reader.join();
    EXPECT_EQ(read, 2);
  }
}

TEST(Preferences, ConcurrentWritersOnOneDomainLoseNoKey) {
  TempFolder folder3("velora-prefs");
  std::string dir = folder3.path();
  constexpr int kKeys = 40;
  auto writer = [&dir](const std::string& prefix) {
    Preferences store(kDomain, dir);
    bool ok = true;
    for (int i = 0; i < kKeys; ++i) {
      store.setValue(prefix + std::to_string(i), int32_t{i});
      ok = store.synchronize() && ok;
    }
    return ok;
  };
  // Two threads, each with its own store (two plug-in instances), and one
  // store shared by two threads (host and editor).
  Preferences shared(kDomain, dir);
  bool okA = false, okB = false, okC = true, okD = true;
  std::thread a([&] { okA = writer("a"); });
  std::thread b([&] { okB = writer("b"); });
  std::thread c([&] {
    for (int i = 0; i < kKeys; ++i) okC = shared.setValue("c" + std::to_string(i), 1.5f) && okC;
    okC = shared.synchronize() && okC;
  });
  std::thread d([&] {
    for (int i = 0; i < kKeys; ++i) {
      shared.setValue("d" + std::to_string(i), std::string("x"));
      okD = shared.synchronize() && okD;
    }
  });
  a.join();
  b.join();
  c.join();
  d.join();
  EXPECT_TRUE(okA && okB && okC && okD);
  Preferences result(kDomain, dir);
  for (const char* prefix : {"a", "b", "c", "d"})
    for (int i = 0; i < kKeys; ++i)
      EXPECT_TRUE(result.copyValue(prefix + std::to_string(i))) << prefix << i;
}

// Two processes write one file: through one folder, and through two config
// folders whose settings files link to one file (as dotfiles setups keep
// them).  Every save succeeds and no key is lost.
TEST(Preferences, TwoProcessesOnOneFileLoseNoSave) {
  constexpr int kKeys = 150;
  const std::string domainFile = std::string(kDomain) + ".conf";
  const struct {
    const char* name;
    bool linked;
  } cases[] = {{"one folder", false}, {"two folders linking one file", true}};
  for (const auto& c : cases) {
    TempFolder parentFolder("velora-prefs");
    TempFolder childFolder("velora-prefs");
    TempFolder dotfiles("velora-dotfiles");
    const std::string parentDir = parentFolder.path();
    const std::string childDir = c.linked ? childFolder.path() : parentDir;
    if (c.linked) {
      for (const std::string& dir : {parentDir, childDir})
        ASSERT_EQ(symlink((dotfiles / "settings.conf").c_str(), (dir + "/" + domainFile).c_str()), 0);
    }
    // The number of saves that failed.
    auto writer = [](const std::string& dir, const char* prefix) {
      Preferences store(kDomain, dir);
      int failed = 0;
      for (int i = 0; i < kKeys; ++i) {
        store.setValue(prefix + std::to_string(i), PreferenceData(100, static_cast<uint8_t>(i)));
        if (!store.synchronize()) ++failed;
      }
      return failed;
    };
    pid_t child = fork();
    if (child == 0) _exit(writer(childDir, "child"));
    ASSERT_GT(child, 0);
    EXPECT_EQ(writer(parentDir, "parent"), 0) << c.name;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    Preferences result(kDomain, parentDir);
    int lost = 0;
    for (const char* prefix : {"child", "parent"})
      for (int i = 0; i < kKeys; ++i)
        if (result.copyData(prefix + std::to_string(i)) !=
            PreferenceData(100, static_cast<uint8_t>(i)))
          ++lost;
    EXPECT_EQ(lost, 0) << c.name;
  }
}

// A file that is no key file (a hand edit broke a line) reads as empty and
// is never written over: what it holds stays for the user to mend, and the
// store says so once.  A key file with values that do not parse is read for
// what parses, and a write changes only its own key in it.
TEST(Preferences, DamagedFilesReadAsEmptyOrKeepWhatParses) {
  const std::string stored =
      "[data]\nDefaultPreset=AAECAw==\nMemoAPreset=BAUGBw==\n[int32]\nlatencycomp=2\n";
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {
      {"garbage", bytesText({0x00, 0xff, 0x13, '[', 0x80, '\n', '=', '='})},
      {"a key before the first group", "latencycomp=2\n" + stored},
      {"unterminated group", "[int32\nlatencycomp=2\n"},
      {"a line without '='", stored + "latencycomp 1\n"},
  };
  for (const auto& c : refused) {
    TempFolder folder("velora-prefs");
    const std::string path = folder / (std::string(kDomain) + ".conf");
    writeFile(path, c.bytes);
    Preferences store(kDomain, folder.path());
    EXPECT_FALSE(store.copyValue("latencycomp")) << c.name;
    EXPECT_FALSE(store.copyValue("DefaultPreset")) << c.name;
    testing::internal::CaptureStderr();
    store.setValue("CurrDir", std::string("/home/me/"));
    EXPECT_FALSE(store.synchronize()) << c.name;
    store.setValue("MemoBPreset", PreferenceData{1, 2});
    EXPECT_FALSE(store.synchronize()) << c.name;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFileBytes(path), c.bytes) << c.name;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name << ": " << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_EQ(store.copyString("CurrDir"), "/home/me/") << c.name << ": kept for a later try";

    // Mended by hand, the file takes the changes kept meanwhile.
    writeFile(path, stored);
    EXPECT_TRUE(store.synchronize()) << c.name;
    Preferences reader(kDomain, folder.path());
    EXPECT_EQ(reader.copyString("CurrDir"), "/home/me/") << c.name;
    EXPECT_EQ(reader.copyData("DefaultPreset"), (PreferenceData{0, 1, 2, 3})) << c.name;
  }

  // An empty file is one without values.
  {
    TempFolder folder("velora-prefs");
    writeFile(folder / (std::string(kDomain) + ".conf"), "");
    Preferences store(kDomain, folder.path());
    store.setValue("spanhold", 0.75f);
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(Preferences(kDomain, folder.path()).copyFloat("spanhold"), 0.75f);
  }

  // Values that do not parse as their group's type are left out; what
  // parses is kept, and a write leaves the rest of the file (comments,
  // values of other programs, keys this system does not use) as it stood.
  TempFolder folder("velora-prefs");
  const std::string path = folder / (std::string(kDomain) + ".conf");
  writeFile(path, "# my settings\n[int32]\nlatencycomp=two\nok=7\nbig=99999999999\n"
                  "[float32]\nautozoom=0.5x\nspanmode=0.25\n"
                  "[data]\nDefaultBank=!!!not base64\n"
                  "[string]\nbad key=1\nCurrDir=/x/\n[other]\nkept=yes\n");
  Preferences store(kDomain, folder.path());
  EXPECT_EQ(store.copyInt32("ok"), 7);
  EXPECT_FALSE(store.copyValue("big"));
  EXPECT_FALSE(store.copyValue("latencycomp"));
  EXPECT_EQ(store.copyFloat("spanmode"), 0.25f);
  EXPECT_EQ(store.copyString("CurrDir"), "/x/");
  store.setValue("spanhold", 0.75f);
  store.setValue("CurrDir", int32_t{3});  // moves to the group of its new type
  ASSERT_TRUE(store.synchronize());
  const std::string written = readFileBytes(path);
  for (const char* line : {"# my settings", "latencycomp=two", "big=99999999999", "autozoom=0.5x",
                           "bad key=1", "[other]", "kept=yes", "spanhold=0.75", "CurrDir=3"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
  EXPECT_EQ(written.find("CurrDir=/x/"), std::string::npos) << written;
}

// Settings saved again as they are leave the file's text as it is, also
// one a hand edit laid out (comments, blank lines) once it has been saved;
// a key that changes its type and back again does not make the file grow.
TEST(Preferences, TheSameSettingsAreWrittenAsTheSameText) {
  const std::vector<std::pair<std::string, PreferenceValue>> settings = {
      {"latencycomp", int32_t{2}},       {"spanmode", 0.25f},
      {"autozoom", 0.5f},                {"CurrDir", std::string("/home/me/")},
      {"DefaultPreset", PreferenceData{1, 2, 3}}, {"zoommode", int32_t{1}}};
  const std::string handEdited =
      "# my settings\n\n[float32]\nautozoom=0.5\n\n# mine\nspanmode=0.25\n\n\n"
      "[int32]\n  \nlatencycomp=2\n\n";
  for (const std::string& start : {std::string(), handEdited}) {
    TempFolder folder("velora-prefs");
    const std::string path = folder / (std::string(kDomain) + ".conf");
    if (!start.empty()) writeFile(path, start);
    Preferences store(kDomain, folder.path());
    std::string first;
    for (int save = 0; save < 10; ++save) {
      // Each key set again on its own, as the plug-ins do.
      for (const auto& [key, value] : settings) {
        store.setValue(key, value);
        ASSERT_TRUE(store.synchronize());
      }
      if (save == 0) first = readFileBytes(path);
      EXPECT_EQ(readFileBytes(path), first) << "save " << save;
    }
    std::string flipped;
    for (int flip = 0; flip < 4; ++flip) {
      store.setValue("latencycomp", flip % 2 ? PreferenceValue(int32_t{2}) : PreferenceValue(2.0f));
      ASSERT_TRUE(store.synchronize());
      if (flip == 1) flipped = readFileBytes(path);
    }
    EXPECT_EQ(readFileBytes(path), flipped);
    if (!start.empty()) {
      EXPECT_NE(first.find("# mine"), std::string::npos) << first;
    }
  }
}

// A writer killed while it writes (here by the file size limit's signal,
// as a crash or a kill would) leaves its temporary file, under a name of
// ours.  A later writer, holding the writers' lock, removes it once it has
// not changed for an hour (a newer one may be a writer's at work), and
// nothing else: files that only look alike stay, the user's backup
// "….conf.tmp.backup" among them.
TEST(Preferences, AWriterRemovesOnlyTemporaryFilesOfOursLeftAnHourAgo) {
  TempFolder folder("velora-prefs");
  const std::string dir = folder.path();
  const std::string path = storedFileIn(dir);
  const std::string before = readFileBytes(path);
  pid_t child = fork();
  if (child == 0) {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit limit{100, 100};
    std::signal(SIGXFSZ, SIG_DFL);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    Preferences store(kDomain, dir);
    store.setValue("DefaultBank", PreferenceData(5000, 0x5a));
    store.synchronize();
    _exit(11);  // not killed
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  EXPECT_EQ(readFileBytes(path), before);
  const std::string conf = std::string(kDomain) + ".conf";
  std::vector<std::string> files = filesIn(dir);
  ASSERT_EQ(files.size(), 3u) << "the file, its lock and the temporary";
  std::erase_if(files, [&](const std::string& name) { return name == conf || name == conf + ".lock"; });
  ASSERT_EQ(files.size(), 1u);
  const std::string left = files[0];
  EXPECT_FALSE(left.starts_with(conf)) << left << ": a name a user might give a copy";
  // Another writer's temporary file, just written.
  const std::string fresh = left.substr(0, left.size() - 6) + "Fresh1";
  writeFile(dir + "/" + fresh, "x");

  const std::vector<std::string> others = {conf + ".tmp.backup", conf + ".tmp.AbC123",
                                           conf + ".backup", "com.vantor.VeloraBrisk.conf.tmp.AbC123",
                                           "." + conf + ".tmp.AbC123"};
  for (const std::string& name : others) writeFile(dir + "/" + name, "x");
  std::vector<std::string> expected = others;
  expected.insert(expected.end(), {conf, conf + ".lock", fresh, left});
  std::sort(expected.begin(), expected.end());
  auto filesLeft = [&dir] {
    std::vector<std::string> names = filesIn(dir);
    std::sort(names.begin(), names.end());
    return names;
  };
  Preferences next(kDomain, dir);
  next.setValue("autozoom", 0.5f);
  ASSERT_TRUE(next.synchronize());
  EXPECT_EQ(filesLeft(), expected) << "the killed writer's file is not an hour old yet";

  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3700;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/" + left).c_str(), times, 0), 0);
  next.setValue("autozoom", 0.25f);
  ASSERT_TRUE(next.synchronize());
  std::erase(expected, left);
  EXPECT_EQ(filesLeft(), expected);
}

TEST(Preferences, UnreadableFileReadsAsEmptyAndIsNotOverwritten) {
  // A folder where the file should be: unreadable for every user.
  TempFolder folder7("velora-prefs");
  std::string dir = folder7.path();
  std::string path = dir + "/" + kDomain + ".conf";
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  Preferences store(kDomain, dir);
  EXPECT_FALSE(store.copyValue("latencycomp"));
  store.setValue("latencycomp", int32_t{1});
  EXPECT_FALSE(store.synchronize());
  EXPECT_EQ(store.copyInt32("latencycomp"), 1) << "the change is kept for a later try";

  // A file without read permission.
  TempFolder folder8("velora-prefs");
  std::string dir2 = folder8.path();
  std::string path2 = storedFileIn(dir2);
  const std::string before = readFileBytes(path2);
  ASSERT_EQ(chmod(path2.c_str(), 0), 0);
  int result = runInChild([&] {
    if (!obeyFileModes()) return 10;
    Preferences reader(kDomain, dir2);
    if (reader.copyValue("latencycomp")) return 1;
    reader.setValue("autozoom", 1.0f);
    if (reader.synchronize()) return 2;
    return 0;
  });
  EXPECT_EQ(result, 0);
  chmod(path2.c_str(), 0600);
  EXPECT_EQ(readFileBytes(path2), before);
}

// A save that fails (a folder one may not write, the settings folder or
// the one its link leads into; a full disk) leaves the old file whole and
// no temporary file behind, says why once however often it is tried, and
// keeps its changes, which land with the first save once the fault is
// mended.
TEST(Preferences, AFailedSaveSaysWhyOnceAndItsChangesLandOnceMended) {
  using Step = std::function<bool(const std::string& folder)>;  // in the child
  struct Fault {
    const char* name;
    bool linked;  // the settings file is a link to a file in another folder
    const char* reason;
    Step inject, mend;
  };
  const Step readOnly = [](const std::string& folder) {
    return chmod(folder.c_str(), 0500) == 0 && obeyFileModes();
  };
  const Step writable = [](const std::string& folder) { return chmod(folder.c_str(), 0700) == 0; };
  // Writes beyond 100 bytes fail, as on a full disk, until the limit is lifted.
  const auto sizeLimit = [](bool on) {
    return [on](const std::string&) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
      limit.rlim_cur = on ? 100 : limit.rlim_max;
      return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
  };
  const std::vector<Fault> faults = {
      {"read-only folder", false, "Permission denied", readOnly, writable},
      {"a link into a read-only folder", true, "Permission denied", readOnly, writable},
      {"a link into a read-only folder without its lock", true, "Permission denied",
       [&readOnly](const std::string& folder) {
         return unlink((folder + "/settings.conf.lock").c_str()) == 0 && readOnly(folder);
       },
       writable},
      {"disk full in mid-write", false, "File too large", sizeLimit(true), sizeLimit(false)},
  };
  for (const Fault& fault : faults) {
    TempFolder settings("velora-prefs");
    TempFolder dotfiles("velora-dotfiles");
    const std::string dir = settings.path();
    const std::string conf = dir + "/" + kDomain + ".conf";
    const std::string folder = fault.linked ? dotfiles.path() : dir;
    if (fault.linked) {
      ASSERT_EQ(symlink((dotfiles / "settings.conf").c_str(), conf.c_str()), 0);
    }
    storedFileIn(dir);
    const std::string before = readFileBytes(conf);
    // Standard error into a pipe: a file would meet the size limit too.
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    int result = runInChild([&] {
      if (dup2(said[1], STDERR_FILENO) < 0 || !fault.inject(folder)) return 10;
      const size_t filesBefore = filesIn(folder).size();
      Preferences store(kDomain, dir);
      store.setValue("DefaultBank", PreferenceData(5000, 0x5a));
      if (store.synchronize()) return 1;
      store.setValue("autozoom", 0.5f);
      if (store.synchronize()) return 2;
      if (readFileBytes(conf) != before || filesIn(folder).size() != filesBefore) return 3;
      if (!fault.mend(folder) || !store.synchronize()) return 4;
      return 0;
    });
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(result, 0) << fault.name;
    close(said[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(said[0]);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << fault.name << ": " << text;
    EXPECT_NE(text.find(conf), std::string::npos) << fault.name << ": " << text;
    EXPECT_NE(text.find(fault.reason), std::string::npos) << fault.name << ": " << text;
    Preferences reader(kDomain, dir);
    EXPECT_EQ(reader.copyData("DefaultBank"), PreferenceData(5000, 0x5a)) << fault.name;
    EXPECT_EQ(reader.copyFloat("autozoom"), 0.5f) << fault.name;
  }
}

// The temporary file and the lock beside a file whose name is as long as
// the folder takes get shorter names of their own.
TEST(Preferences, ASettingsFileLinkedToALongNameIsSaved) {
  for (size_t length : {244u, 245u, 250u, 255u}) {
    TempFolder settings("velora-prefs");
    TempFolder dotfiles("velora-dotfiles");
    const std::string target = dotfiles / std::string(length, 'n');
    const std::string conf = settings / (std::string(kDomain) + ".conf");
    ASSERT_EQ(symlink(target.c_str(), conf.c_str()), 0);
    for (float value : {0.5f, 0.25f}) {
      Preferences store(kDomain, settings.path());
      store.setValue("autozoom", value);
      EXPECT_TRUE(store.synchronize()) << length;
      EXPECT_EQ(Preferences(kDomain, settings.path()).copyFloat("autozoom"), value) << length;
    }
    EXPECT_EQ(filesIn(dotfiles.path()).size(), 2u) << length << ": the file and its lock";
  }
}

TEST(Preferences, UnsafeDomainsAndKeysAreRefused) {
  TempFolder folder10("velora-prefs");
  std::string dir = folder10.path();
  for (const char* domain : {"", "../evil", "a/b", "..", ".hidden", "com..vantor", "a b",
                             "com.vantor.Velora\n", "/abs"}) {
    Preferences store(domain, dir);
    EXPECT_FALSE(store.hasFile()) << domain;
    // Still usable in memory; nothing reaches the disk.
    EXPECT_TRUE(store.setValue("k", int32_t{1}));
    EXPECT_EQ(store.copyInt32("k"), 1);
    EXPECT_FALSE(store.synchronize()) << domain;
  }
  EXPECT_TRUE(filesIn(dir).empty());

  Preferences store(kDomain, dir);
  for (const char* key : {"", "a=b", "[g]", "a b", "k\n", "#c"}) {
    EXPECT_FALSE(store.setValue(key, int32_t{1})) << key;
    EXPECT_FALSE(store.removeValue(key)) << key;
  }
  EXPECT_FALSE(store.setValue(std::string(256, 'k'), int32_t{1}));
}

TEST(Preferences, DefaultFolderFollowsXdgConfigHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

  TempFolder folder11("velora-prefs");
  std::string base = folder11.path();
  setenv("XDG_CONFIG_HOME", base.c_str(), 1);
  {
    Preferences store(kDomain);
    EXPECT_EQ(store.filePath(), base + "/vantor/com.vantor.VeloraArden.conf");
    store.setValue("spanorder", 0.5f);
    ASSERT_TRUE(store.synchronize()) << "the vendor folder is created";
    EXPECT_EQ(Preferences(kDomain).copyFloat("spanorder"), 0.5f);
  }
  // A relative value is ignored: ~/.config is used.
  setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  setenv("HOME", base.c_str(), 1);
  EXPECT_EQ(Preferences(kDomain).filePath(), base + "/.config/vantor/com.vantor.VeloraArden.conf");

  if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}
