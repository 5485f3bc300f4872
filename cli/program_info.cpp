/*
 * Answers a command line in place of a run: the help text, the version or a complaint, or nothing
 * when the program is to go ahead. answerFor picks the first word that looks like an option, looks
 * it up in the option table and builds the answer, which answerCommandLine then prints. The help
 * text comes from the same table, so what is shown and what is recognised stay in step. Programs
 * differ by their ProgramInfo alone. namesToCheck relies on answerCommandLine having run first,
 * since it does not look for options among the names.
 */
#include "cli/program_info.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/command_tail.h"
#include "files/fields.h"

#ifndef SUITE_NAME
#error "the build defines SUITE_NAME and SUITE_VERSION"
#endif

namespace cli {

// The header's extern declaration gives these const objects external linkage; without the include
// they would be private to this file. The texts are broken into lines by hand and end without a
// newline, because helpText adds the blank lines around them.
const ProgramInfo kMarlinexInfo{"marlinex", "",
                                "Full-screen editor for the control files of the Zetra echomail processor\n"
                                "(zetra.ctl and the others listed in zetra.cue) in the current folder.\n"
                                "The first run creates zetra.cue and node.cue and asks for the system's\n"
                                "own net and node number before it shows the main menu.\n"
                                "Needs a terminal of at least 80 columns and 23 rows.",
                                Arguments::None,
                                "--check reads each control file FILE, or with none each one zetra.cue lists, as\n"
                                "the editor does, writing nothing, and prints NAME:LINE: message for each thing\n"
                                "it finds wrong (LINE 0: the whole file), then a summary line per file with\n"
                                "findings on standard error. Exit status 0: nothing found; 1: something found;\n"
                                "2: a file could not be checked, or a wrong command line. For example:\n"
                                "  marlinex --check zetra.ctl"};

const ProgramInfo kTagsmithInfo{"tagsmith", "",
                                "Full-screen editor for area files in the AREAS.BBS layout (areas.bbs and\n"
                                "the others listed in areas.cue) in the current folder.\n"
                                "The first run creates areas.cue.\n"
                                "Needs a terminal of at least 80 columns and 23 rows.",
                                Arguments::None,
                                "--check reads each area file FILE, or with none each one areas.cue lists, as\n"
                                "the editor does, writing nothing, and prints NAME:LINE: message for each thing\n"
                                "it finds wrong (LINE 0: the whole file), then a summary line per file with\n"
                                "findings on standard error. Exit status 0: nothing found; 1: something found;\n"
                                "2: a file could not be checked, or a wrong command line. For example:\n"
                                "  tagsmith --check areas.bbs"};

// With no checkSummary, --check is not offered here: it is missing from the help text and is
// refused like any unknown option.
const ProgramInfo kDpwInfo{"dpw", "NAME",
                           "Builds a first area file NAME in the AREAS.BBS layout from the message\n"
                           "areas of messages.ra, both in the current folder: one line per named\n"
                           "area, with its board number and an echo tag made from its name.\n"
                           "NAME is taken in upper case and may have up to 12 characters; a file\n"
                           "that exists is replaced only after the answer Y. A NAME that begins\n"
                           "with \"-\" is taken for an option: write ./-NAME for such a file.",
                           Arguments::OutputName};

const ProgramInfo kDpxInfo{"dpx", "NAME",
                           "Builds a first area file NAME in the AREAS.BBS layout from the message\n"
                           "boards of config.bbs, both in the current folder: a \";\" line, then one\n"
                           "line per named board, with its board number and an echo tag made from\n"
                           "its name. NAME is taken in upper case and may have up to 12 characters;\n"
                           "a file that exists is replaced only after the answer Y. A NAME that\n"
                           "begins with \"-\" is taken for an option: write ./-NAME for such a file.",
                           Arguments::OutputName};

std::string_view suiteVersion() { return SUITE_VERSION; }

namespace {

enum class OptionAction { ShowHelp, ShowVersion, CheckFiles };

// Every option of the suite. Each is the whole argument list, but for
// --check, which comes first and takes the names after it; its usage line,
// its line in the help text and its recognition come from here.
struct Option {
  std::string_view name;       // "--help"
  std::string_view shortName;  // "-h", or empty
  std::string_view operands;   // what may follow it, "[FILE...]", or empty
  std::string_view meaning;    // its line in the help text
  OptionAction action;
};

// The order here is the order of the usage lines and of the help lines.
constexpr Option kOptions[] = {
    {"--help", "-h", "", "show this text and exit", OptionAction::ShowHelp},
    {"--version", "", "", "show the version and exit", OptionAction::ShowVersion},
    {"--check", "", "[FILE...]", "check the files and exit, with no terminal", OptionAction::CheckFiles},
};

// --check belongs to the programs that say what it does.
bool offers(const ProgramInfo& program, const Option& option) {
  return option.action != OptionAction::CheckFiles || !program.checkSummary.empty();
}

// Matches the whole word, so neither "--hel" nor "--check=x" is found. The pointer leads into the
// constant table and stays valid; it is null for an unknown option and for one this program does
// not offer.
const Option* optionNamed(const ProgramInfo& program, std::string_view argument) {
  for (const Option& option : kOptions) {
    if (!offers(program, option)) continue;
    if (argument == option.name || (!option.shortName.empty() && argument == option.shortName)) return &option;
  }
  return nullptr;
}

// "--check [FILE...]": the option as the usage and the help text show it.
std::string optionWithOperands(const Option& option) {
  return option.operands.empty() ? std::string(option.name)
                                 : std::string(option.name) + " " + std::string(option.operands);
}

// "  -h, --help     show this text and exit", the meanings in one column.
std::string optionLines(const ProgramInfo& program) {
  // The width comes from the offered options alone: 17 for "--check [FILE...]" in an editor, but 9
  // for "--version" in a converter.
  std::size_t width = 0;
  for (const Option& option : kOptions)
    if (offers(program, option)) width = std::max(width, optionWithOperands(option).size());
  std::string lines;
  for (const Option& option : kOptions) {
    if (!offers(program, option)) continue;
    const std::string shown = optionWithOperands(option);
    // Six blanks take the place of "  -h, ", so the long names line up whether or not there is a
    // short one.
    lines += option.shortName.empty() ? "      " : "  " + std::string(option.shortName) + ", ";
    // The count cannot wrap below zero, since width is the largest size among these same options.
    // In an editor "--help" gets 17 + 2 - 6 = 13 blanks, in a converter 9 + 2 - 6 = 5.
    lines += shown + std::string(width + 2 - shown.size(), ' ');
    lines += std::string(option.meaning) + "\n";
  }
  return lines;
}

std::string helpText(const ProgramInfo& program) {
  const std::string name(program.name);
  std::string text = "Usage: " + name;
  if (!program.synopsis.empty()) text += " " + std::string(program.synopsis);
  // Seven blanks match the length of "Usage: ", which puts the program name in one column on all
  // the usage lines.
  for (const Option& option : kOptions)
    if (offers(program, option)) text += "\n       " + name + " " + optionWithOperands(option);
  text += "\n\n" + std::string(program.summary) + "\n\n";
  text += optionLines(program) + "\n";
  if (!program.checkSummary.empty()) text += std::string(program.checkSummary) + "\n\n";
  text += "The manual page " + name + "(1) tells more.\n";
  return text;
}

Answer optionAnswer(const ProgramInfo& program, const Option& option) {
  switch (option.action) {
    case OptionAction::ShowHelp: return {0, helpText(program), ""};
    case OptionAction::ShowVersion:
      return {0, std::string(program.name) + " (" + SUITE_NAME + ") " + std::string(suiteVersion()) + "\n", ""};
    // answerFor turns a --check it finds into an error before it gets here; the case keeps the
    // switch complete.
    case OptionAction::CheckFiles: break;
  }
  return {0, "", ""};
}

Answer wrongCommandLine(const ProgramInfo& program, const std::string& problem) {
  const std::string name(program.name);
  return {2, "", name + ": " + problem + "\nTry '" + name + " --help' for more information.\n"};
}

// The hint works because "./-x" names the same file as "-x" but does not begin with "-".
std::string withNameHint(const std::string& word) {
  return "unknown option " + word + " (write ./" + word + " for a file whose name begins with \"-\")";
}

// Whether the command line begins with --check.
bool asksForCheck(const ProgramInfo& program, int argc, const char* const* argv) {
  // The argc test keeps argv[1] from being read when there are no arguments, where it may be null.
  const Option* option = argc >= 2 ? optionNamed(program, argv[1]) : nullptr;
  return option != nullptr && option->action == OptionAction::CheckFiles;
}

// The first word from argument first on that would be taken for an
// option; empty when there is none. The converters take the command tail
// as it becomes their file name.
std::string wordLikeAnOption(const ProgramInfo& program, int argc, const char* const* argv, int first) {
  if (program.arguments == Arguments::OutputName) {
    const std::string tail = commandTail(argc, argv);
    const std::string_view name = withoutLeadingBlanks(tail);
    // Only the start of the tail counts: "-x out" gives "-x", while "out -x" gives "" and the
    // program runs. Without a blank, find returns npos and substr takes the whole name. The result
    // is a copy, as name points into the local tail.
    return name.starts_with('-') ? std::string(name.substr(0, name.find(' '))) : "";
  }
  for (int i = first; i < argc; ++i) {
    // A lone "-" counts too; an empty argument does not, its first character being the terminating
    // zero.
    if (argv[i][0] == '-') return argv[i];
  }
  return "";
}

}  // namespace

std::optional<Answer> answerFor(const ProgramInfo& program, int argc, const char* const* argv) {
  const bool check = asksForCheck(program, argc, argv);
  // Starting at 2 steps over the leading --check, which would otherwise be found and reported
  // itself.
  const std::string word = wordLikeAnOption(program, argc, argv, check ? 2 : 1);
  if (word.empty()) return std::nullopt;
  if (const Option* option = optionNamed(program, word)) {
    // Reached for "marlinex a --check" and also for "marlinex --check --check", where the second
    // one is found.
    if (option->action == OptionAction::CheckFiles)
      return wrongCommandLine(program, word + " must be the first argument");
    // The comparison matters for a converter, whose word is cut from the tail: the single quoted
    // argument "--help x" yields "--help" with argc 2, yet is not the bare option.
    if (argc == 2 && word == argv[1]) return optionAnswer(program, *option);
    return wrongCommandLine(program, word + " must be the only argument");
  }
  // After --check, as in a converter's command tail, every other word is a file name.
  if (program.arguments == Arguments::OutputName || check) return wrongCommandLine(program, withNameHint(word));
  return wrongCommandLine(program, "unknown option " + word);
}

std::optional<std::vector<std::string>> namesToCheck(const ProgramInfo& program, int argc, const char* const* argv) {
  if (!asksForCheck(program, argc, argv)) return std::nullopt;
  // asksForCheck has made sure that argc is at least 2, so the range is valid, and empty when
  // --check stands alone.
  return std::vector<std::string>(argv + 2, argv + argc);
}

std::optional<int> answerCommandLine(const ProgramInfo& program, int argc, const char* const* argv) {
  const std::optional<Answer> answer = answerFor(program, argc, argv);
  if (!answer) return std::nullopt;
  std::fputs(answer->errors.c_str(), stderr);
  // Cleared so that a value left by an earlier call is not reported as the cause of a failed
  // write.
  errno = 0;
  std::fwrite(answer->output.data(), 1, answer->output.size(), stdout);
  // A short text may sit in the buffer until the flush, so a full disk can show up only here;
  // ferror also catches a failure already met by fwrite.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    // Saved at once, because the fprintf below may change errno.
    const int error = errno;
    // The precision bounds the name, since a string_view need not end in a zero.
    std::fprintf(stderr, "%.*s: cannot write standard output: %s\n", static_cast<int>(program.name.size()),
                 program.name.data(), error != 0 ? std::strerror(error) : "write error");
    return 1;
  }
  return answer->status;
}

}  // namespace cli
