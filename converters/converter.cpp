#include "converters/converter.h"

#include <algorithm>
#include <optional>

#include "toolkit/fields.h"
#include "toolkit/files.h"

namespace {

constexpr std::string_view kInvalidName = "Invalid filename.";
constexpr std::string_view kOverwriteQuestion = "File already exists. Do you want to overwrite it (Y/N)?";
constexpr std::string_view kRefused = "Program terminated. Use another filename.";
constexpr std::string_view kCreated = " created.";

// Bytes [offset, offset + width) of the input, zero past its end.
std::string bytesAt(std::string_view input, std::size_t offset, std::size_t width) {
  std::string bytes(width, '\0');
  if (offset < input.size()) input.substr(offset, width).copy(bytes.data(), width);
  return bytes;
}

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

std::string countedText(std::uint8_t length, std::string_view field) {
  return std::string(field.substr(0, std::min<std::size_t>(length, field.size())));
}

std::string makeEchoTag(std::string_view name) {
  std::string tag(name);
  std::replace(tag.begin(), tag.end(), ' ', '_');
  return tag;
}

std::string formatAreaLine(int board, std::string_view echoTag) {
  std::string number = std::to_string(board);
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  return number + ' ' + std::string(echoTag);
}

std::string takeOutputName(std::string_view commandTail) {
  return upperCaseAscii(withoutLeadingBlanks(commandTail));
}

std::vector<std::string> convertAreas(const ConverterDescription& converter, std::string_view input) {
  std::vector<std::string> lines;
  if (!converter.firstLine.empty()) lines.emplace_back(converter.firstLine);
  for (int board = 1; board <= kConverterBoards; ++board) {
    std::size_t offset = converter.firstRecordOffset + converter.recordSize * static_cast<std::size_t>(board - 1);
    std::string record = bytesAt(input, offset, 1 + converter.nameWidth);
    std::string name =
        countedText(static_cast<std::uint8_t>(record[0]), std::string_view(record).substr(1));
    if (!name.empty()) lines.push_back(formatAreaLine(board, makeEchoTag(name)));
  }
  return lines;
}

int runConverter(const ConverterDescription& converter, std::string_view commandTail,
                 console::LineConsole& console) {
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
  if (fileExists(converter.inputName) != 0) {
    stopWith(console, converter.missingInputLine);
    return 1;
  }
  if (fileExists(outputName) == 0 && !overwriteAllowed(console)) {
    stopWith(console, kRefused);
    return 1;
  }
  console.clearScreen();
  try {
    writeTextFile(outputName, convertAreas(converter, readBinaryFile(converter.inputName)));
  } catch (const FileError& error) {
    console.writeError(std::string(converter.programName) + ": " + error.what());
    return 1;
  }
  console.writeLine(outputName + std::string(kCreated));
  return 0;
}
