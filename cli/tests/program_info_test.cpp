/*
 * Checks how command line words are sorted into three outcomes: an immediate answer with its
 * status and texts, a list of names to check, or nothing, which leaves the words to the program.
 * Small helpers turn a word list into argc and argv, call answerFor or namesToCheck, and build the
 * expected refusal. The tests run tables of word lists over the programs, split into editors and
 * converters because the two groups treat dashes and --check differently. The last test compares
 * the help text with the same rules.
 */
#include "cli/program_info.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {
namespace {

// The union of the two lists below. A new program belongs here and in the list of its kind, or
// part of the tests passes it by.
const ProgramInfo* const kPrograms[] = {&kMarlinexInfo, &kTagsmithInfo, &kDpwInfo, &kDpxInfo};
const ProgramInfo* const kEditors[] = {&kMarlinexInfo, &kTagsmithInfo};
const ProgramInfo* const kConverters[] = {&kDpwInfo, &kDpxInfo};

std::optional<Answer> answerTo(const ProgramInfo& program, const std::vector<std::string>& arguments) {
  // The program name takes argv[0], as in main, so argc is one more than the number of words. The
  // pointers borrow from the arguments and hold only during this call. No null pointer ends the
  // array, so argc is its only bound.
  std::vector<const char*> argv{program.name.data()};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return answerFor(program, static_cast<int>(argv.size()), argv.data());
}

std::string trace(const ProgramInfo& program, const std::vector<std::string>& arguments) {
  std::string text(program.name);
  for (const std::string& argument : arguments) text += " [" + argument + "]";
  return text;
}

// value() throws when there is no answer, so a program that ignores --help fails the test instead
// of yielding an empty text.
std::string helpOf(const ProgramInfo& program) { return answerTo(program, {"--help"}).value().output; }

// The two lines of a wrong command line, on standard error with status 2.
Answer refusal(const ProgramInfo& program, const std::string& problem) {
  const std::string name(program.name);
  return {2, "", name + ": " + problem + "\nTry '" + name + " --help' for more information.\n"};
}

void expectAnswer(const std::optional<Answer>& answer, const Answer& expected) {
  // A failed ASSERT leaves only this helper, and the caller's loop goes on. The SCOPED_TRACE set
  // by the caller tells which program and words failed.
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, expected.status);
  EXPECT_EQ(answer->output, expected.output);
  EXPECT_EQ(answer->errors, expected.errors);
}

TEST(CommandLine, AnOptionAsTheWholeArgumentListIsAnsweredOnStandardOutput) {
  for (const ProgramInfo* program : kPrograms) {
    SCOPED_TRACE(program->name);
    const std::string version = std::string(program->name) + " (fidosuite) " + std::string(suiteVersion()) + "\n";
    expectAnswer(answerTo(*program, {"--version"}), {0, version, ""});
    expectAnswer(answerTo(*program, {"-h"}), {0, helpOf(*program), ""});
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    EXPECT_EQ(helpOf(*program).rfind("Usage: ", 0), 0u);
  }
  // Only the first two version numbers are pinned; the third may change without touching this
  // test.
  EXPECT_EQ(suiteVersion().substr(0, 4), "1.1.");
}

TEST(CommandLine, AnOptionWithOtherArgumentsIsAWrongCommandLine) {
  // Each case starts with the option that the refusal must name, so {"--version", "--help"}
  // complains about --version. Repeating --help counts as another argument too.
  const std::vector<std::vector<std::string>> cases = {
      {"--help", "x"}, {"-h", "x"}, {"--version", "--help"}, {"--help", "--help"}};
  for (const ProgramInfo* program : kPrograms) {
    for (const std::vector<std::string>& arguments : cases) {
      SCOPED_TRACE(trace(*program, arguments));
      expectAnswer(answerTo(*program, arguments), refusal(*program, arguments[0] + " must be the only argument"));
    }
  }
  // The option is found behind an ordinary word as well, and the refusal names it, not the "x".
  expectAnswer(answerTo(kMarlinexInfo, {"x", "--help"}), refusal(kMarlinexInfo, "--help must be the only argument"));
}

TEST(CommandLine, AnEditorRefusesTheFirstWordThatBeginsWithADashAndNamesNoOption) {
  struct Case {
    std::vector<std::string> arguments;
    std::string refused;
  };
  // Options match exactly: other case, a trailing "=", joined letters and longer words are all
  // unknown. Ordinary words are passed over, so {"x", "-y"} names -y, while {"-a", "-b"} stops at
  // -a.
  const Case cases[] = {
      {{"-x"}, "-x"},      {{"--HELP"}, "--HELP"}, {{"--help="}, "--help="},
      {{"-"}, "-"},        {{"--"}, "--"},         {{"-hx"}, "-hx"},
      {{"x", "-y"}, "-y"}, {{"-a", "-b"}, "-a"},   {{"--helpme"}, "--helpme"},
  };
  for (const ProgramInfo* program : kEditors) {
    for (const Case& c : cases) {
      SCOPED_TRACE(trace(*program, c.arguments));
      expectAnswer(answerTo(*program, c.arguments), refusal(*program, "unknown option " + c.refused));
    }
  }
}

TEST(CommandLine, AConverterRefusesANameThatBeginsWithADashAndSaysHowToNameSuchAFile) {
  struct Case {
    std::vector<std::string> arguments;
    std::string refused;
  };
  // Leading blanks or an empty first argument do not hide the dash, and the message shows the name
  // without the blanks: "  -x" is refused as -x.
  const Case cases[] = {
      {{"-x"}, "-x"},   {{"--HELP"}, "--HELP"}, {{"-areas.bbs"}, "-areas.bbs"},
      {{"  -x"}, "-x"}, {{"", "-x"}, "-x"},     {{"-x", "y"}, "-x"},
  };
  for (const ProgramInfo* program : kConverters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(trace(*program, c.arguments));
      expectAnswer(answerTo(*program, c.arguments),
                   refusal(*program, "unknown option " + c.refused + " (write ./" + c.refused +
                                         " for a file whose name begins with \"-\")"));
    }
  }
}

TEST(CommandLine, EverythingElseGoesToTheProgram) {
  // A dash in a later word after a real name is let through here, as in {"areas.bbs", "-x"},
  // whereas an editor refuses {"x", "-y"}.
  const std::vector<std::vector<std::string>> cases = {{}, {"areas.bbs"}, {"./-x"}, {"a-b"}, {"areas.bbs", "-x"}};
  for (const ProgramInfo* program : kConverters) {
    for (const std::vector<std::string>& arguments : cases) {
      SCOPED_TRACE(trace(*program, arguments));
      EXPECT_FALSE(answerTo(*program, arguments).has_value());
    }
  }
  for (const ProgramInfo* program : kEditors) {
    // The first element spells out its type so that the loop can deduce the list's type from it. "
    // -x" begins with a blank, which is enough for an editor to take it as a name, unlike a
    // converter.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"zetra.ctl"}, {" -x"}}) {
      SCOPED_TRACE(trace(*program, arguments));
      EXPECT_FALSE(answerTo(*program, arguments).has_value());
    }
  }
}

std::optional<std::vector<std::string>> namesTo(const ProgramInfo& program, const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{program.name.data()};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return namesToCheck(program, static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, AnEditorChecksTheNamesAfterCheckEvenOnesThatLookLikeNothingElse) {
  const std::vector<std::vector<std::string>> cases = {
      {"--check"}, {"--check", "zetra.ctl"}, {"--check", "a", "./-x", "b c", ""}, {"--check", "a-b"}};
  for (const ProgramInfo* program : kEditors) {
    for (const std::vector<std::string>& arguments : cases) {
      SCOPED_TRACE(trace(*program, arguments));
      EXPECT_FALSE(answerTo(*program, arguments).has_value());
      // The expected names are the words after --check, unchanged and in order, the empty one
      // included. A lone --check gives an empty list, which differs from no list at all.
      EXPECT_EQ(namesTo(*program, arguments), std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
  }
  for (const ProgramInfo* program : kPrograms) {
    // {"x", "--check"} yields no names for any program, although an editor's answerFor refuses
    // such a line.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"zetra.ctl"}, {"x", "--check"}}) {
      SCOPED_TRACE(trace(*program, arguments));
      EXPECT_FALSE(namesTo(*program, arguments).has_value());
    }
  }
}

TEST(CommandLine, CheckComesFirstAndANameAfterItMayNotBeginWithADash) {
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  const std::string hint = " (write ./-x for a file whose name begins with \"-\")";
  // Known options keep their own messages even among the names, so --help after --check is not
  // called unknown. The ./ hint appears only once --check has come first; --CHECK alone gets the
  // plain message.
  const Case cases[] = {
      {{"zetra.ctl", "--check"}, "--check must be the first argument"},
      {{"--check", "--check"}, "--check must be the first argument"},
      {{"--check", "a", "-x"}, "unknown option -x" + hint},
      {{"--check", "-x", "a"}, "unknown option -x" + hint},
      {{"--check", "--help"}, "--help must be the only argument"},
      {{"--check", "a", "--version"}, "--version must be the only argument"},
      {{"--CHECK"}, "unknown option --CHECK"},
  };
  for (const ProgramInfo* program : kEditors) {
    for (const Case& c : cases) {
      SCOPED_TRACE(trace(*program, c.arguments));
      expectAnswer(answerTo(*program, c.arguments), refusal(*program, c.problem));
    }
  }
  for (const ProgramInfo* program : kConverters) {
    SCOPED_TRACE(program->name);
    // To a converter --check is just another name with a leading dash.
    expectAnswer(answerTo(*program, {"--check"}),
                 refusal(*program, "unknown option --check (write ./--check for a file whose name begins with \"-\")"));
    EXPECT_FALSE(namesTo(*program, {"--check"}).has_value());
  }
}

// "Usage: NAME FORM", each further form of the command on a line of its own.
std::string usage(const std::string& name, std::initializer_list<std::string_view> forms) {
  std::string text = "Usage: ";
  for (std::string_view form : forms) {
    // The seven blanks match the width of "Usage: ", so the names line up. Forms are compared by
    // text, so no later form may equal the first. An empty form gives the bare name with no blank
    // after it.
    if (form != *forms.begin()) text += "\n       ";
    text += name;
    if (!form.empty()) text += ' ';
    text += form;
  }
  text += "\n\n";
  return text;
}

TEST(CommandLine, HelpShowsTheUsageTheOptionsAndTheManualPageWithinEightyColumns) {
  for (const ProgramInfo* program : kConverters) {
    SCOPED_TRACE(program->name);
    const std::string name(program->name);
    const std::string help = helpOf(*program);
    // usage() ends in an empty line, so this match also proves that no further form follows.
    EXPECT_EQ(help.rfind(usage(name, {"NAME", "--help", "--version"}), 0), 0u);
    EXPECT_NE(help.find("\n  -h, --help     show this text and exit\n"
                        "      --version  show the version and exit\n\n"),
              std::string::npos);
    EXPECT_EQ(help.find("--check"), std::string::npos);
  }
  for (const ProgramInfo* program : kEditors) {
    SCOPED_TRACE(program->name);
    const std::string name(program->name);
    const std::string help = helpOf(*program);
    EXPECT_EQ(help.rfind(usage(name, {"", "--help", "--version", "--check [FILE...]"}), 0), 0u);
    EXPECT_NE(help.find("\n  -h, --help             show this text and exit\n"
                        "      --version          show the version and exit\n"
                        "      --check [FILE...]  check the files and exit, with no terminal\n\n"
                        "--check reads each "),
              std::string::npos);
    EXPECT_NE(help.find("NAME:LINE: message"), std::string::npos);
    EXPECT_NE(help.find("For example:\n  " + name + " --check "), std::string::npos);
  }
  for (const ProgramInfo* program : kPrograms) {
    SCOPED_TRACE(program->name);
    const std::string name(program->name);
    const std::string help = helpOf(*program);
    EXPECT_NE(help.find(name + "(1)"), std::string::npos);
    // getline accepts a last line without a newline, so the loop below would not notice a missing
    // one.
    EXPECT_EQ(help.back(), '\n');
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
  for (const ProgramInfo* program : kConverters) {
    EXPECT_NE(helpOf(*program).find("write ./-NAME for such a file"), std::string::npos);
  }
}

}  // namespace
}  // namespace cli
