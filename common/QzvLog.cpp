#include "common/QzvLog.h"

#include <mutex>

#include "common/QzvGlobal.h"
#include "platform/base/files.h"
#include "platform/base/format.h"

namespace {
constexpr int32_t kProductLogLimit = 100000;
constexpr char kProductMutexName[] = "TestLogging";
}  // namespace

TQzvLog::TQzvLog(const std::string& sFileName, const std::string& sFileNameOld, int32_t iMaxLogSize,
                 const std::string& sMutexName)
    : FStream(nullptr), FFileName(sFileName), FFileNameOld(sFileNameOld), FMaxLogSize(iMaxLogSize) {
  if (!sMutexName.empty()) hMutex = CreateMutexA(nullptr, FALSE, sMutexName.c_str());
  Lock();
  OpenFile();
}

TQzvLog::TQzvLog(const std::string& sFileName, const std::string& sFileNameOld, int32_t iMaxLogSize,
                 HANDLE hSharedMutex)
    : FStream(nullptr),
      FFileName(sFileName),
      FFileNameOld(sFileNameOld),
      FMaxLogSize(iMaxLogSize),
      hMutex(hSharedMutex),
      FOwnsMutexHandle(false) {
  Lock();
  OpenFile();
}

void TQzvLog::Lock() {
  // WAIT_ABANDONED also hands over ownership: a writer that died mid-line
  // must not lock everyone out.
  if (hMutex) WaitForSingleObject(hMutex, INFINITE);
}

void TQzvLog::OpenFile() {
  try {
    // Opening with OPEN_ALWAYS creates a missing file in the same step as
    // opening it; under the lock nobody can slip in between anyway.
    unique_hfile file(CreateFileA(FFileName.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      if (!FileExists(FFileName)) RaiseFileCreateError(AnsiToWide(FFileName));
      RaiseFileOpenError(AnsiToWide(FFileName));
    }
    FFileStream.emplace(std::move(file));
    FFileStream->SeekToEnd();
    FStream = &*FFileStream;
  } catch (...) {
    ReleaseLock();
    throw;
  }
}

TQzvLog::TQzvLog(TStream& Stream) : FStream(&Stream) {}

TQzvLog::~TQzvLog() { CloseSteps(); }

void TQzvLog::Close() {
  if (!CloseSteps())
    throw EQzvError(FormatText(SCannotRenameFile, {AnsiToWide(FFileName), AnsiToWide(FFileNameOld)}));
}

bool TQzvLog::CloseSteps() noexcept {
  bool moved = true;
  if (FFileStream) {
    const int64_t length = FFileStream->Position();
    FFileStream.reset();
    FStream = nullptr;
    if (FMaxLogSize > 0 && length > FMaxLogSize) {
      DeleteFileA(FFileNameOld.c_str());
      moved = MoveFileW(AnsiToWide(FFileName).c_str(), AnsiToWide(FFileNameOld).c_str()) != FALSE;
    }
  }
  ReleaseLock();
  return moved;
}

void TQzvLog::ReleaseLock() noexcept {
  if (hMutex) {
    ReleaseMutex(hMutex);
    if (FOwnsMutexHandle) CloseHandle(hMutex);
    hMutex = nullptr;
  }
}

void TQzvLog::WriteLine(const std::string& sText) {
  if (!FStream) return;
  if (!sText.empty()) FStream->Write(sText.data(), sText.size());
  FStream->Write("\r\n", 2);
}

void TQzvLog::WriteTextWithPrefix(const std::string& sText, const std::string& sPrefixFirstLine,
                                  const std::string& sPrefixRemaining) {
  const std::wstring text = AnsiToWide(sText);
  bool first = true;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    if (end > start) {
      WriteLine((first ? sPrefixFirstLine : sPrefixRemaining) + WideToAnsi(text.substr(start, end - start)));
      first = false;
    }
    start = end + 1;
  }
}

void TQzvLog::WriteStrings(const TStringList& Strings) {
  for (const auto& s : Strings) WriteLine(WideToAnsi(s));
}

void TQzvLog::WriteStringsWithPrefix(const TStringList& Strings, const std::string& sPrefixFirstLine,
                                     const std::string& sPrefixRemaining) {
  for (size_t i = 0; i < Strings.size(); ++i)
    WriteLine((i == 0 ? sPrefixFirstLine : sPrefixRemaining) + WideToAnsi(Strings[i]));
}

std::string TQzvLog::OldLogFilename(const std::string& sLogFilename) {
  const size_t keep = sLogFilename.size() > 4 ? sLogFilename.size() - 4 : 0;
  return sLogFilename.substr(0, keep) + ".OLD";
}

namespace {
// A string list's text-file load: the ANSI code page unless a byte-order
// mark names UTF-8 or UTF-16.
TStringList LoadLines(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return SplitLines(Utf8ToWide(std::string_view(bytes).substr(3)));
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    std::wstring wide((bytes.size() - 2) / 2, L'\0');
    memcpy(wide.data(), bytes.data() + 2, wide.size() * 2);
    return SplitLines(wide);
  }
  return SplitLines(AnsiToWide(bytes));
}
}  // namespace

void TQzvLog::ReadAsStrings(const std::string& sFileName, const std::string& sFileNameOld, TStringList& Strings) {
  if (FileExists(sFileNameOld)) Strings = LoadLines(sFileNameOld);
  if (FileExists(sFileName)) {
    TStringList current = LoadLines(sFileName);
    Strings.insert(Strings.end(), current.begin(), current.end());
  }
}

namespace {
// Opening the named mutex costs as much as waiting on it: one handle serves
// every call of the process. A failed open is not kept, so the next call
// tries again.
HANDLE ProductLogMutex() {
  static std::mutex guard;
  static HANDLE mutex = nullptr;
  const std::lock_guard lock(guard);
  if (!mutex) mutex = CreateMutexA(nullptr, FALSE, kProductMutexName);
  return mutex;
}
}  // namespace

void TQzvLog::WriteLogFile(const std::string& sText) noexcept {
  try {
    const std::string localAppData = GetLocalAppDataPath();
    if (localAppData.empty()) return;
    const std::string folder = localAppData + "\\Pinvarro";
    if (!DirectoryExists(folder)) ForceDirectories(folder);
    const std::string fileName = folder + "\\PinvarroLogFile.txt";
    TQzvLog log(fileName, fileName + "_Old.txt", kProductLogLimit, ProductLogMutex());
    try {
      log.WriteLine(sText);
    } catch (...) {
    }
    log.Close();
  } catch (...) {
    // The log is best effort: a lost line must never disturb the caller.
  }
}
