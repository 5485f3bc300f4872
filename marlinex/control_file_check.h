#pragma once
// What is wrong in a control file, found from what loadControlFile holds and
// reports: every entry of the load report, and beyond it a file without a
// NODE line; a NODE, AKA or POINTNET value not of the form its help page
// gives (net/node, zone:net/node, a number); an AKA listed twice, or with
// the net/node of the NODE line; a packer line without a system and a
// packer name; a path that is not a DOS path of the form [d:][path][\].

#include <span>
#include <string>
#include <string_view>

#include "marlinex/control_file.h"
#include "toolkit/findings.h"

// The findings of a model and the report it was read with, the model read
// without a node number of the operator's.
FileCheck checkControlFile(const ControlFileModel& model, const ControlFileReport& report);

// Reads the named file as the editor does and checks it. Throws FileError.
FileCheck checkControlFileNamed(std::string_view name);

// marlinex --check: the named control files, or those of zetra.cue. Gives
// the exit status.
int runControlFileCheck(std::span<const std::string> names);
