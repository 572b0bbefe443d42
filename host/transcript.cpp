#include "host/transcript.h"

#include <cstdio>

#include "host/watchdog.h"
#include "platform/base/text.h"

namespace {
int g_failures = 0;

void PrintLine(const std::wstring& line) {
  std::fputs(WideToUtf8(line).c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
}  // namespace

void Step(const std::wstring& title) {
  WatchStep(title);
  PrintLine(L"");
  PrintLine(L"== " + title + L" ==");
}

void Say(const std::wstring& text, int indent) {
  const TStringList lines = SplitLines(text);
  if (lines.empty()) PrintLine(L"");
  for (const std::wstring& line : lines) PrintLine(std::wstring(static_cast<size_t>(indent), L' ') + line);
}

void Quote(const std::wstring& text, int indent) {
  const std::wstring margin(static_cast<size_t>(indent), L' ');
  const TStringList lines = SplitLines(text);
  if (lines.empty()) PrintLine(margin + L"(empty)");
  for (const std::wstring& line : lines) PrintLine(margin + L"| " + line);
}

void Fail(const std::wstring& what) {
  ++g_failures;
  PrintLine(L"FAILED: " + what);
}

bool Check(bool ok, const std::wstring& what) {
  if (!ok) Fail(what);
  return ok;
}

int FailureCount() { return g_failures; }
