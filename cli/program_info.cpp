#include "cli/program_info.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef SUITE_NAME
#error "the build defines SUITE_NAME and SUITE_VERSION"
#endif

namespace cli {

const ProgramInfo kMarlinexInfo{"marlinex", "",
                                "Full-screen editor for the control files of the Zetra echomail processor\n"
                                "(zetra.ctl and the others listed in zetra.cue) in the current folder.\n"
                                "The first run creates zetra.cue and node.cue and asks for the system's\n"
                                "own net and node number before it shows the main menu.\n"
                                "Needs a terminal of at least 80 columns and 23 rows."};

const ProgramInfo kTagsmithInfo{"tagsmith", "",
                                "Full-screen editor for area files in the AREAS.BBS layout (areas.bbs and\n"
                                "the others listed in areas.cue) in the current folder.\n"
                                "The first run creates areas.cue.\n"
                                "Needs a terminal of at least 80 columns and 23 rows."};

const ProgramInfo kDpwInfo{"dpw", "NAME",
                           "Builds a first area file NAME in the AREAS.BBS layout from the message\n"
                           "areas of messages.ra, both in the current folder: one line per named\n"
                           "area, with its board number and an echo tag made from its name.\n"
                           "NAME is taken in upper case and may have up to 12 characters; a file\n"
                           "that exists is replaced only after the answer Y."};

const ProgramInfo kDpxInfo{"dpx", "NAME",
                           "Builds a first area file NAME in the AREAS.BBS layout from the message\n"
                           "boards of config.bbs, both in the current folder: a \";\" line, then one\n"
                           "line per named board, with its board number and an echo tag made from\n"
                           "its name. NAME is taken in upper case and may have up to 12 characters;\n"
                           "a file that exists is replaced only after the answer Y."};

std::string_view suiteVersion() { return SUITE_VERSION; }

namespace {

std::string helpText(const ProgramInfo& program) {
  const std::string name(program.name);
  std::string text = "Usage: " + name;
  if (!program.synopsis.empty()) text += " " + std::string(program.synopsis);
  text += "\n       " + name + " --help\n       " + name + " --version\n\n";
  text += std::string(program.summary) + "\n\n";
  text += "  --help     show this text and exit\n";
  text += "  --version  show the version and exit\n\n";
  text += "The manual page " + name + "(1) tells more.\n";
  return text;
}

}  // namespace

std::optional<std::string> helpOrVersionText(const ProgramInfo& program, int argc, const char* const* argv) {
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argument == "--help") return helpText(program);
  if (argument == "--version") {
    return std::string(program.name) + " (" + SUITE_NAME + ") " + std::string(suiteVersion()) + "\n";
  }
  return std::nullopt;
}

std::optional<int> answerHelpOrVersion(const ProgramInfo& program, int argc, const char* const* argv) {
  const std::optional<std::string> text = helpOrVersionText(program, argc, argv);
  if (!text) return std::nullopt;
  errno = 0;
  std::fwrite(text->data(), 1, text->size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    const int error = errno;
    std::fprintf(stderr, "%.*s: cannot write standard output: %s\n", static_cast<int>(program.name.size()),
                 program.name.data(), error != 0 ? std::strerror(error) : "write error");
    return 1;
  }
  return 0;
}

}  // namespace cli
