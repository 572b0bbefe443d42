#pragma once
// Appends lines to a log file under a named inter-process mutex and moves the
// file aside once it has grown past a size limit.
#include <cstdint>
#include <optional>
#include <string>

#include <windows.h>

#include "platform/base/stream.h"
#include "platform/base/text.h"

class TQzvLog {
 public:
  // A log on a file: takes the lock named sMutexName (none when empty),
  // creates the file when missing and positions at its end. Raises
  // EFileError, with the lock already released, when the file cannot be
  // created or opened.
  TQzvLog(const std::string& sFileName, const std::string& sFileNameOld, int32_t iMaxLogSize,
          const std::string& sMutexName);
  // A log on the caller's stream, at its current position: no file, no
  // lock, no rollover; the stream stays the caller's.
  explicit TQzvLog(TStream& Stream);
  TQzvLog(const TQzvLog&) = delete;
  TQzvLog& operator=(const TQzvLog&) = delete;
  // As above, but waits on a mutex handle that the caller keeps open and
  // closes: the product's log reuses one handle for the process's life.
  TQzvLog(const std::string& sFileName, const std::string& sFileNameOld, int32_t iMaxLogSize, HANDLE hSharedMutex);
  // Runs Close's steps when the owner did not, dropping a rollover error:
  // a destructor has nobody to tell.
  ~TQzvLog();

  // Closes the file, rolls it over when it is over the limit and releases
  // the lock, in that order; then raises EQzvError when the rollover failed.
  void Close();

  void WriteLine(const std::string& sText);
  void WriteTextWithPrefix(const std::string& sText, const std::string& sPrefixFirstLine,
                           const std::string& sPrefixRemaining);
  void WriteStrings(const TStringList& Strings);
  void WriteStringsWithPrefix(const TStringList& Strings, const std::string& sPrefixFirstLine,
                              const std::string& sPrefixRemaining);

  static std::string OldLogFilename(const std::string& sLogFilename);
  static void ReadAsStrings(const std::string& sFileName, const std::string& sFileNameOld, TStringList& Strings);
  // Appends one line to the product's log file; never fails.
  static void WriteLogFile(const std::string& sText) noexcept;

 protected:
  TStream* FStream;
  std::optional<TFileStream> FFileStream;
  std::string FFileName;
  std::string FFileNameOld;
  int32_t FMaxLogSize = 0;
  HANDLE hMutex = nullptr;

 private:
  void Lock();
  void OpenFile();
  bool FOwnsMutexHandle = true;
  // Close's steps; returns false when the rollover's move failed.
  bool CloseSteps() noexcept;
  void ReleaseLock() noexcept;
};
