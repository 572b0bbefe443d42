#pragma once
// Replacing a file's content in one step: the new bytes go to a new file in
// the same folder, and only a complete copy takes the old file's place. A
// crash or a full disk part-way leaves the old file whole.
#include <string>
#include <string_view>

#include "platform/stream.h"

// Raises EFileError: "Cannot create file ..." when the file cannot be
// replaced (it is read-only, another process has it open, its folder is
// missing), "Cannot write file ..." when not every byte was written. Either
// way the old file is unchanged and no new file is left behind.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// Writes all the bytes; a short write raises EFileError "Cannot write file
// "<path>". <reason>".
void WriteAllBytes(TStream& stream, std::string_view bytes, const std::string& path);
