#include "cli/program_info.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace cli {
namespace {

const ProgramInfo* const kPrograms[] = {&kMarlinexInfo, &kTagsmithInfo, &kDpwInfo, &kDpxInfo};

std::optional<std::string> answerFor(const ProgramInfo& program, const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{program.name.data()};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return helpOrVersionText(program, static_cast<int>(argv.size()), argv.data());
}

TEST(HelpOrVersion, OnlyTheWholeArgumentListCounts) {
  struct Case {
    std::vector<std::string> arguments;
    bool answered;
  };
  const Case cases[] = {
      {{"--help"}, true},
      {{"--version"}, true},
      {{}, false},
      {{"--help", "x"}, false},
      {{"areas.bbs", "--help"}, false},
      {{"--HELP"}, false},
      {{"-h"}, false},
      {{"--help="}, false},
      {{" --help"}, false},
      {{"--version", "--help"}, false},
  };
  for (const ProgramInfo* program : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program->name) + " with " + std::to_string(c.arguments.size()) + " arguments" +
                   (c.arguments.empty() ? "" : ", first " + c.arguments[0]));
      EXPECT_EQ(answerFor(*program, c.arguments).has_value(), c.answered);
    }
  }
}

TEST(HelpOrVersion, VersionIsOneLineWithTheProgramAndTheSuiteVersion) {
  for (const ProgramInfo* program : kPrograms) {
    EXPECT_EQ(answerFor(*program, {"--version"}),
              std::string(program->name) + " (fidosuite) " + std::string(suiteVersion()) + "\n");
  }
  EXPECT_EQ(suiteVersion().substr(0, 4), "1.1.");
}

TEST(HelpOrVersion, HelpShowsTheUsageTheOptionsAndTheManualPageWithinEightyColumns) {
  for (const ProgramInfo* program : kPrograms) {
    SCOPED_TRACE(program->name);
    const std::string name(program->name);
    const std::string help = answerFor(*program, {"--help"}).value();
    const std::string usage = program->synopsis.empty() ? name : name + " " + std::string(program->synopsis);
    std::string expected = "Usage: " + usage;
    expected += "\n       " + name + " --help";
    expected += "\n       " + name + " --version\n";
    EXPECT_EQ(help.rfind(expected, 0), 0u);
    EXPECT_NE(help.find("\n  --help "), std::string::npos);
    EXPECT_NE(help.find("\n  --version "), std::string::npos);
    EXPECT_NE(help.find(name + "(1)"), std::string::npos);
    EXPECT_EQ(help.back(), '\n');
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
}

}  // namespace
}  // namespace cli
