// A plug-in built with our layer exports its two entries and nothing else,
// so that editions loaded side by side in one host never share a symbol.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

TEST(PluginExports, OnlyTheVstEntries) {
  const std::string command = std::string("nm -D --defined-only '") + VELORA_PROBE_PLUGIN + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> symbols;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    // "<address> <type> <name>"
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) symbols.insert(name);
  }
  ASSERT_EQ(pclose(pipe), 0) << command;
  EXPECT_EQ(symbols, (std::set<std::string>{"VSTPluginMain", "main"}));
}
