/*
 * Turns a table of fixed-size board records into a text file of area lines, one for each board
 * with a name. A run checks the output name and the input file, asks before overwriting, reads the
 * table, builds the lines in memory and then writes them. The description passed in supplies the
 * file layout and the messages, so the same steps serve different converters. The exit status is 0
 * only when the file was created without a warning.
 */
#include "converters/converter.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <new>
#include <optional>

#include "files/area_line.h"
#include "files/fields.h"
#include "files/files.h"

namespace {

constexpr std::string_view kInvalidName = "Invalid filename.";
constexpr std::string_view kOverwriteQuestion = "File already exists. Do you want to overwrite it (Y/N)?";
constexpr std::string_view kRefused = "Program terminated. Use another filename.";
constexpr std::string_view kCreated = " created.";

void stopWith(console::LineConsole& console, std::string_view line) {
  console.clearScreen();
  console.writeLine(line);
}

// Waits for Y or N; every other key is ignored, and the end of input is N.
bool overwriteAllowed(console::LineConsole& console) {
  console.writeText(kOverwriteQuestion);
  for (;;) {
    std::optional<int> key = console.readKey();
    if (!key || *key == 'n' || *key == 'N') return false;
    if (*key == 'y' || *key == 'Y') return true;
  }
}

}  // namespace

// The length byte comes from the file and may exceed the field, so it is capped: length 200 on a
// 3-byte field gives 3 bytes.
std::string countedText(std::uint8_t length, std::string_view field) {
  return std::string(field.substr(0, std::min<std::size_t>(length, field.size())));
}

std::string makeEchoTag(std::string_view name) {
  std::string tag(name);
  for (char& c : tag) {
    // Without the cast, bytes from 128 up would be negative where char is signed and would become
    // underscores too; as it is, they are kept.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 127) c = '_';
  }
  return tag;
}

std::string formatAreaLine(int board, std::string_view echoTag) {
  std::string number = std::to_string(board);
  // Board 7 becomes "  7" and board 42 " 42"; numbers of three or more digits stay as they are.
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  return writtenAreaLine(number + ' ' + std::string(echoTag));
}

std::string takeOutputName(std::string_view commandTail) { return upperCaseAscii(withoutLeadingBlanks(commandTail)); }

std::string readAreaTable(const ConverterDescription& converter) {
  return readFileBlock(converter.inputName, converter.firstRecordOffset,
                       converter.recordSize * static_cast<std::size_t>(kConverterBoards));
}

std::vector<std::string> convertAreas(const ConverterDescription& converter, std::string_view table) {
  std::vector<std::string> lines;
  if (!converter.firstLine.empty()) lines.emplace_back(converter.firstLine);
  for (int board = 1; board <= kConverterBoards; ++board) {
    const std::size_t offset = converter.recordSize * static_cast<std::size_t>(board - 1);
    // A short table ends the list early. If a record has only its length byte, substr starts
    // exactly at the end and gives an empty name, without throwing.
    if (offset >= table.size()) break;
    const auto length = static_cast<std::uint8_t>(table[offset]);
    const std::string name = countedText(length, table.substr(offset + 1, converter.nameWidth));
    // Unnamed boards are skipped but keep their number: if board 2 is empty, the next line is
    // still numbered 3.
    if (!name.empty()) lines.push_back(formatAreaLine(board, makeEchoTag(name)));
  }
  return lines;
}

namespace {

int convert(const ConverterDescription& converter, std::string_view commandTail, console::LineConsole& console) {
  console.clearScreen();
  const std::string outputName = takeOutputName(commandTail);
  if (outputName.empty()) {
    stopWith(console, converter.syntaxLine);
    return 1;
  }
  if (outputName.size() > kMaxOutputNameLength) {
    stopWith(console, kInvalidName);
    return 1;
  }
  // Only a missing input stops here; other trouble with it shows up when the table is read.
  if (fileExists(converter.inputName) == kNoSuchEntry) {
    stopWith(console, converter.missingInputLine);
    return 1;
  }
  // The question comes before any reading or writing, so a refusal leaves the existing file
  // untouched.
  if (fileExists(outputName) == kEntryExists && !overwriteAllowed(console)) {
    stopWith(console, kRefused);
    return 1;
  }
  console.clearScreen();
  // Set when the file was written but its folder was not flushed. The run then reports both the
  // creation and the warning, and returns 1.
  std::string warning;
  try {
    // A file replaced after the operator's yes is kept as NAME.bak first.
    writeTextFile(outputName, convertAreas(converter, readAreaTable(converter)), Backup::KeepOld);
  } catch (const FolderNotFlushed& notFlushed) {
    warning = notFlushed.what();  // the file is there: it was created, but say the rest
  } catch (const FileError& error) {
    console.writeError(std::string(converter.programName) + ": " + error.what());
    return 1;
  }
  console.writeLine(outputName + std::string(kCreated));
  if (warning.empty()) return 0;
  console.writeError(std::string(converter.programName) + ": " + warning);
  return 1;
}

}  // namespace

namespace {

// "dpw: out of memory", put together without allocating: there is nothing
// left to allocate.
void reportOutOfMemory(const ConverterDescription& converter, console::LineConsole& console) {
  constexpr std::string_view kOutOfMemory = ": out of memory";
  char line[64];
  // The name is cut to what the buffer leaves beside the 15-byte message: 64 - 15 = 49 bytes.
  const std::size_t nameSize = std::min(converter.programName.size(), sizeof line - kOutOfMemory.size());
  std::memcpy(line, converter.programName.data(), nameSize);
  std::memcpy(line + nameSize, kOutOfMemory.data(), kOutOfMemory.size());
  console.writeError(std::string_view(line, nameSize + kOutOfMemory.size()));
}

}  // namespace

int runConverter(const ConverterDescription& converter, std::string_view commandTail, console::LineConsole& console) {
  // A file-size limit is then a write error like any other (EFBIG, "File
  // too large"), not a signal that ends the program without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // Catching here means that the strings and lines held by convert are already released when the
  // message is written.
  try {
    return convert(converter, commandTail, console);
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(converter, console);
    return 1;
  }
}
