/*
 * Runs an editor's check over the given names, or over the catalogue's entries when none are
 * given, and returns the worst status met. Findings go to out, while summaries and errors go to
 * err. A file that cannot be read is reported and the remaining names are still checked, whereas a
 * catalogue failure or lack of memory ends the run.
 */
#include "toolkit/check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "files/fields.h"
#include "files/files.h"

namespace {

// Ordered by severity, because checkAll combines results with std::max.
enum Status { kNothingFound = 0, kSomethingFound = 1, kNotChecked = 2 };

void sayError(const CheckCommand& command, std::FILE* err, const std::string& message) {
  // The precision limits the print to the name's size, so its data needs no terminating null.
  std::fprintf(err, "%.*s: %s\n", static_cast<int>(command.program.size()), command.program.data(), message.c_str());
}

// The names the catalogue holds, without their padding. Throws FileError
// when the catalogue is missing or cannot be read.
std::vector<std::string> catalogueNames(const CheckCommand& command) {
  // An absent cue file must not pass as an empty one, for which readCatalogue supplies the first
  // entry.
  if (fileExists(command.catalogue.cueFile) == kNoSuchEntry)
    throw FileError("read", std::string(command.catalogue.cueFile), ENOENT);
  Catalogue catalogue;
  readCatalogue(catalogue, command.catalogue);
  std::vector<std::string> names;
  for (const std::string& entry : catalogue.used()) names.push_back(trimBlanks(entry));
  return names;
}

// Why the editor would not open a name from its catalogue, as the line
// that says so; empty when it would.
std::string refusalOf(const CheckCommand& command, const std::string& name) {
  std::string reason;
  if (!isNameInThisFolder(name))
    reason = "not a file name of this folder";
  else if (isSuiteCueFile(name))
    reason = "a cue file of the suite, not " + std::string(command.fileKind);
  if (reason.empty()) return reason;
  std::string line = "cannot check ";
  line += name;
  line += ": ";
  line += reason;
  return line;
}

// Checks one file and writes what it found; gives its status.
Status checkOne(const CheckCommand& command, const std::string& name, std::FILE* out, std::FILE* err) {
  FileCheck check;
  // FileError is caught per file so that checkAll can go on; bad_alloc passes through to
  // runCheckCommand.
  try {
    if (fileExists(name) == kNoSuchEntry) throw FileError("read", trimBlanks(name), ENOENT);
    check = command.check(name);
  } catch (const FileError& error) {
    sayError(command, err, error.what());
    return kNotChecked;
  }
  for (const Finding& finding : check.findings)
    std::fprintf(out, "%s:%zu: %s\n", name.c_str(), finding.line, finding.message.c_str());
  if (check.count == 0) return kNothingFound;
  // The summary follows the file's findings also where both streams are one.
  std::fflush(out);
  std::fprintf(err, "%s: %zu %s (%s)\n", name.c_str(), check.count, check.count == 1 ? "finding" : "findings",
               check.summary.c_str());
  std::fflush(err);
  return kSomethingFound;
}

Status checkAll(const CheckCommand& command, std::span<const std::string> names, bool fromCatalogue, std::FILE* out,
                std::FILE* err) {
  Status status = kNothingFound;
  for (const std::string& name : names) {
    const std::string refusal = fromCatalogue ? refusalOf(command, name) : "";
    if (!refusal.empty()) sayError(command, err, refusal);
    // The worst status wins whatever the order: results 1, 2, 0 give 2.
    status = std::max(status, refusal.empty() ? checkOne(command, name, out, err) : kNotChecked);
  }
  return status;
}

}  // namespace

int runCheckCommand(const CheckCommand& command, std::span<const std::string> names, std::FILE* out, std::FILE* err) {
  Status status = kNothingFound;
  try {
    if (!names.empty()) {
      status = checkAll(command, names, false, out, err);
    } else {
      const std::vector<std::string> listed = catalogueNames(command);
      status = checkAll(command, listed, true, out, err);
    }
  } catch (const FileError& error) {
    sayError(command, err, error.what());
    return kNotChecked;
  } catch (const std::bad_alloc&) {
    sayError(command, err, "out of memory");
    return kNotChecked;
  }
  // Cleared so that a stale errno is not reported as the cause: ferror may reveal an earlier
  // failed write although this flush succeeds, and then the message is just "write error". Such a
  // failure overrides the status, since the findings may not have arrived in full.
  errno = 0;
  if (std::fflush(out) != 0 || std::ferror(out) != 0) {
    const int error = errno;
    sayError(command, err,
             std::string("cannot write standard output: ") + (error != 0 ? std::strerror(error) : "write error"));
    return kNotChecked;
  }
  return status;
}
