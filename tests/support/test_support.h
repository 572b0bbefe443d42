#pragma once
// What test programs share: paths of the build's artefacts as Windows sees
// them, files in the data folder, and child processes.
#include <string>
#include <vector>

#include "platform/base/handle.h"

// The add-in's data folder in this prefix: local application data + "\Pinvarro".
std::string DataFolder();
// Deletes a folder and everything below it; a missing folder is fine.
void RemoveTree(const std::string& path);
// The names in a folder, without "." and "..".
std::vector<std::string> FolderNames(const std::string& folder);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// Makes a symbolic link to the target, which need not exist. Wine cannot
// make one itself: there the link is made on the Unix side, where Wine
// follows it as Windows follows its own.
void MakeSymbolicLink(const std::string& link, const std::string& target);
// Removes the link itself, never its target (Wine's DeleteFile removes the
// target instead).
void RemoveSymbolicLink(const std::string& link);

// The built Pinvarro.dll, and a program built beside the tests.
std::wstring DllPath();
std::wstring TestProgramPath(const std::wstring& name);

// Starts a command line; the handle is the process's. Fails the test when
// the process cannot start.
unique_handle StartProcess(const std::wstring& commandLine);
// Waits for a started process and returns its exit code (STILL_ACTIVE after
// the timeout).
DWORD WaitExitCode(const unique_handle& process, DWORD timeoutMs = 60000);
