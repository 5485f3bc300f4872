#pragma once
// What is wrong in an area file, found from what loadAreaFile holds and
// reports: every entry of the load report, and beyond it an echo tag listed
// twice (in any case), two areas on one board (pass-through areas and board
// 0 aside), an area without an echo tag, a node-list entry that is not node,
// net/node or zone:net/node (each with an optional .point), and a system
// listed twice in one area's node list. A board field that is not a number
// is the load report's entry.

#include <span>
#include <string>
#include <string_view>

#include "tagsmith/area_file.h"
#include "toolkit/findings.h"

// The findings of an area list and the report it was read with.
FileCheck checkAreaFile(const AreaList& list, const AreaFileReport& report);

// Reads the named file as the editor does and checks it. Throws FileError.
FileCheck checkAreaFileNamed(std::string_view name);

// tagsmith --check: the named area files, or those of areas.cue. Gives the
// exit status.
int runAreaFileCheck(std::span<const std::string> names);
