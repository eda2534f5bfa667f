// A host saving VeloraArden's state in a project and restoring it into a
// new instance, through the plug-in .so as hosts load it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/plugin_host.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* kArden = VELORA_PLUGIN_DIR "/VeloraArden.so";

// The libraries the plug-in draws with allocate in their initializers and
// keep those blocks in their own globals; once unloaded, the leak checker
// no longer sees those globals and reports the blocks.  Held here, the
// plug-in and its libraries stay loaded for the life of the test process.
void* const kHeld = dlopen(kArden, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);

class HostProject : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(kHeld, nullptr) << dlerror();
  }
  std::unique_ptr<PluginHost> load() {
    std::string error;
    auto host = PluginHost::load(kArden, {}, &error);
    EXPECT_TRUE(host) << error;
    return host;
  }
  ScopedConfigHome configHome;
};

}  // namespace

TEST_F(HostProject, ChunkRestoresTheWholeStateInANewInstance) {
  auto first = load();
  ASSERT_TRUE(first && first->hasFlag(effFlagsProgramChunks));
  // What a user did during a session: band edits, output, a program name.
  const struct {
    int32_t index;
    float value;
  } edits[] = {{5, 0.625f}, {6 + 2, 0.25f}, {22 + 2, 0.4f}, {38 + 2, 0.7f}, {54 + 2, 0.8f},
               {71, 0.1f},  {70, 0.3f}};
  for (const auto& e : edits) first->setParameter(e.index, e.value);
  first->setProgramName("Session mix");

  const std::vector<uint8_t> bank = first->getChunk(false);
  ASSERT_EQ(bank.size(), 60697u);
  EXPECT_EQ(first->getChunk(true), bank);

  auto second = load();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->setChunk(bank), 0);
  EXPECT_EQ(second->getProgramName(), "Session mix");
  for (int32_t i = 0; i < 94; ++i) EXPECT_EQ(second->getParameter(i), first->getParameter(i)) << i;
  for (int32_t p = 0; p < 21; ++p)
    EXPECT_EQ(second->getProgramNameIndexed(p), first->getProgramNameIndexed(p)) << p;
  EXPECT_EQ(second->getChunk(), bank);

  // A damaged project leaves the instance as it was.
  std::vector<uint8_t> damaged = bank;
  damaged.resize(damaged.size() / 2);
  EXPECT_EQ(second->setChunk(damaged), -1);
  EXPECT_EQ(second->getChunk(), bank);
}
