#pragma once
// The demo's transcript on standard output, step by step, and the failures
// that decide its exit code. Lines end in LF alone and are written out at
// once, so that a demo stopped halfway still shows how far it came.
#include <string>

// A step's title, set apart from the step before; the watchdog gives each
// step its own time.
void Step(const std::wstring& title);
// The text, every line of it indented by `indent` blanks.
void Say(const std::wstring& text, int indent = 0);
// The text's lines as they are, each after "| " so that blanks and empty
// lines show; "(empty)" for no text.
void Quote(const std::wstring& text, int indent);
// Prints the failure and counts it.
void Fail(const std::wstring& what);
// Fails with `what` unless `ok`; gives `ok`.
bool Check(bool ok, const std::wstring& what);
int FailureCount();
