// The operation manual: the PDF the build renders, read back with
// pdftotext, and the renderer on a manual whose picture is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

// The text of a PDF (or of its pages firstPage to lastPage) with every run of white space
// made one space and letters in lower case, so line breaks and capitals do
// not matter.
std::string pdfText(const std::string& pdf, int firstPage = 0, int lastPage = 0) {
  const auto tool = findProgram("pdftotext");
  if (!tool) {
    ADD_FAILURE() << "pdftotext is missing: scripts/install-deps.sh installs poppler-utils";
    return {};
  }
  std::vector<std::string> command = {*tool, "-q"};
  if (firstPage > 0)
    command.insert(command.end(), {"-f", std::to_string(firstPage), "-l", std::to_string(lastPage)});
  command.insert(command.end(), {pdf, "-"});
  const ProgramResult result = runProgram(command);
  EXPECT_EQ(result.exitCode, 0) << pdf;
  std::string text;
  for (char c : result.output) {
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (space && (text.empty() || text.back() == ' ')) continue;
    text += space ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

TEST(Manual, NamesEveryControlOfTheWindow) {
  const std::string text = pdfText(VELORA_MANUAL_PDF);
  ASSERT_FALSE(text.empty());
  for (const char* control :
       {"shape switch", "frequency knob", "gain knob", "q knob", "output knob", "power", "quil",
        "linphase", "resolution", "jog wheel", "response plot", "band header", "level meters",
        "solo strip", "info area", "reset areas", "spectrum analyzer", "preferences page",
        "save bank", "default bank", "load bank", "save preset", "default preset", "load preset",
        "name field", "program menu", "rocker", "store a", "recall a", "store b", "recall b",
        "manual button"})
    EXPECT_NE(text.find(control), std::string::npos) << control;
  // The three editions and their latencies.
  for (const char* fact : {"veloraarden", "velorabrisk", "veloracove", "24638 samples",
                           "6206 samples", "31 samples"})
    EXPECT_NE(text.find(fact), std::string::npos) << fact;
}

// The window's picture fits on the first page with the text around it,
// rather than leaving the page a third empty and moving to the next.
TEST(Manual, TheFirstPageShowsTheWindow) {
  const std::string first = pdfText(VELORA_MANUAL_PDF, 1, 1);
  EXPECT_NE(first.find("the veloraarden window"), std::string::npos) << first;
  EXPECT_NE(first.find("installing"), std::string::npos) << "text follows the picture";
}

TEST(Manual, RendersWithoutAMissingPicture) {
  TempFolder folder("velora-manual");
  {
    std::ofstream md(folder / "manual.md");
    md << "# Title\n\nBefore the picture.\n\n![Caption](absent.png)\n\n- After **it**.\n";
  }
  const std::string pdf = folder / "out.pdf";
  const ProgramResult result = runProgram({VELORA_MANUAL_RENDERER, folder / "manual.md", pdf});
  ASSERT_EQ(result.exitCode, 0);
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("before the picture."), std::string::npos) << text;
  EXPECT_NE(text.find("after it."), std::string::npos) << text;
  EXPECT_EQ(text.find("caption"), std::string::npos) << text;
}

}  // namespace
