// Text to Boolean, as the configuration file's option is read: every shape
// of number a hand-edited or damaged file can hold, each bounded in time.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "tests/support/bounded.h"

namespace {

// The value, or the conversion error's message.
struct Outcome {
  bool value = false;
  std::wstring error;
};

std::shared_ptr<Outcome> ConvertBounded(const std::wstring& text) {
  auto outcome = std::make_shared<Outcome>();
  const bool finished = RunsWithin(kCaseTimeoutMs, [text, outcome] {
    try {
      outcome->value = StrToBool(text);
    } catch (const EConvertError& e) {
      outcome->error = e.Message();
    }
  });
  if (!finished) return nullptr;
  return outcome;
}

TEST(StrToBool, EveryShapeOfNumberEndsAndGivesZeroOrNot) {
  const std::wstring huge(100000, L'7');
  const struct Case {
    std::wstring text;
    bool number;  // false: the conversion error
    bool value;
  } cases[] = {
      {L"0", true, false},        {L"1", true, true},         {L"9", true, true},
      {L"10", true, true},        {L"12", true, true},        {L"99", true, true},
      {L"100", true, true},       {L"-12", true, true},       {L"+12", true, true},
      {L"-1", true, true},        {L"-0", true, false},       {L"+0", true, false},
      {L"00", true, false},       {L"007", true, true},       {L"0001000", true, true},
      {L"1.5", true, true},       {L"0.5", true, true},       {L"0.0", true, false},
      {L".5", true, true},        {L"5.", true, true},        {L"0.00001", true, true},
      {L"1e10", true, true},      {L"1E+10", true, true},     {L"12e-34", true, true},
      {L"0e10", true, false},     {L"0.0e99", true, false},   {L"1e99999", true, true},
      {L" 12 ", true, true},      {L"  0  ", true, false},    {huge, true, true},
      {std::wstring(100000, L'0'), true, false},              {L"0" + huge, true, true},
      {L"", false, false},        {L" ", false, false},       {L"-", false, false},
      {L"+", false, false},       {L".", false, false},       {L"1e", false, false},
      {L"1e+", false, false},     {L"e5", false, false},      {L"1 2", false, false},
      {L"--1", false, false},     {L"1.2.3", false, false},   {L"0x10", false, false},
      {L"1,5", false, false},     {L"\t1", false, false},     {L"1\r\n", false, false},
      {L"\u0661\u0662", false, false},                        {L"\uFF11", false, false},
      {L"yes", false, false},     {L"TRUE", true, true},      {L"false", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text.size() > 40 ? c.text.substr(0, 40) + L"..." : c.text));
    const auto outcome = ConvertBounded(c.text);
    ASSERT_NE(nullptr, outcome) << "the conversion did not end";
    if (c.number) {
      EXPECT_EQ(L"", outcome->error);
      EXPECT_EQ(c.value, outcome->value);
    } else {
      EXPECT_NE(L"", outcome->error) << "converted to " << outcome->value;
    }
  }
}

// A huge damaged value must not become a huge box: the message keeps its
// form and quotes the value's start.
TEST(StrToBool, TheErrorQuotesAtMostTheValuesStart) {
  const struct Case {
    std::wstring text;
    std::wstring message;
  } cases[] = {
      {L"yes", L"'yes' is not a valid boolean value"},
      {std::wstring(100, L'x'), L"'" + std::wstring(100, L'x') + L"' is not a valid boolean value"},
      {std::wstring(101, L'x'), L"'" + std::wstring(100, L'x') + L"\u2026' is not a valid boolean value"},
      {std::wstring(1 << 20, L'x'), L"'" + std::wstring(100, L'x') + L"\u2026' is not a valid boolean value"},
      // A character outside the basic plane is never cut in half.
      {std::wstring(99, L'x') + L"\U0001F4CC" + L"tail", L"'" + std::wstring(99, L'x') + L"\u2026' is not a valid boolean value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    const auto outcome = ConvertBounded(c.text);
    ASSERT_NE(nullptr, outcome) << "the conversion did not end";
    EXPECT_EQ(c.message, outcome->error);
  }
}

}  // namespace
