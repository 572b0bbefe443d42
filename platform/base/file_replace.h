#pragma once
// Replacing a file's content in one step: the new bytes go to a new file in
// the same folder, and only a complete copy takes the old file's place. A
// crash or a full disk part-way leaves the old file whole.
//
// A link (symbolic or hard) stays a link: a symbolic link's target is
// replaced, and a file with several names is written where it is. A file
// that another program holds open (a viewer, an indexer, a sync client)
// cannot be renamed over; it is written in place instead, as long as that
// program lets others write it.
#include <string>
#include <string_view>

#include "platform/base/stream.h"

// Raises EFileError: "Cannot create file ..." when the file cannot be
// replaced (it is read-only, another process has it open for writing or
// denies others writing it, its folder is missing), "Cannot write file ..."
// when not every byte was written. Either way no new file is left behind,
// and but for a failure part-way through a write in place, the old file is
// unchanged.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// Writes all the bytes; a short write raises EFileError "Cannot write file
// "<path>". <reason>".
void WriteAllBytes(TStream& stream, std::string_view bytes, const std::string& path);
