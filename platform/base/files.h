#pragma once
// File-system queries and helpers on single-byte (ANSI code page) paths.
#include <string>

#include <windows.h>

// Both follow links: the test is on what a link points to.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// The path of what the path names once every link on it is followed; the
// path itself when it names nothing or the system cannot tell.
std::wstring FinalPath(const std::wstring& path);
// The same for a file already open; the fallback when the system cannot tell.
std::wstring FinalPathOf(HANDLE file, const std::wstring& fallback);
// Creates the folder and every missing folder above it; false on failure.
bool ForceDirectories(const std::string& path);
// The current user's local application-data folder as the system gives it,
// without a trailing separator; empty on failure. Looked up once per process
// (a failed lookup is tried again): the folder does not move while a process
// runs, and asking the shell costs more than the file work that follows.
// Callers create what they need below it with ForceDirectories.
std::string GetLocalAppDataPath();
// Reads a whole file; raises EFileError when it cannot be opened. Other
// processes may read the file meanwhile, not write it.
std::string ReadFileBytes(const std::string& path);
