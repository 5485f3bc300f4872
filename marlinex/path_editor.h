#pragma once
// The one dialog of the six path keywords: it shows the path, edits it and
// stores the keyword line on Ok; Abort leaves the line as it was.

#include "marlinex/marlinex.h"

// keyword is one of DupPath, MailPath, FilesPath, OutboundPath,
// ArchivePath and QuickbbsPath.
void editPathKeyword(Marlinex& program, Keyword keyword);
