// Eight processes append to the product's log at once under its mutex.
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kWriters = 8;
constexpr int kLinesEach = 300;  // 8 x 300 lines of ~100 bytes: two rollovers

std::vector<std::string> Lines(const std::string& bytes, bool* cleanEnd) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      *cleanEnd = false;
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(ProductLogConcurrency, EightProcessesLoseNoLineSinceTheLastRollover) {
  RemoveTree(DataFolder());
  const std::string file = DataFolder() + "\\PinvarroLogFile.txt";
  const std::string old = file + "_Old.txt";

  unique_handle go(CreateEventA(nullptr, TRUE, FALSE, "PinvarroLogGo"));
  ASSERT_TRUE(go);
  std::vector<unique_handle> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.push_back(StartProcess(L"\"" + TestProgramPath(L"log_child.exe") + L"\" write " + std::to_wstring(w) +
                                   L" " + std::to_wstring(kLinesEach)));
  Sleep(500);  // let every writer reach the starting line
  SetEvent(go.get());
  for (auto& writer : writers) ASSERT_EQ(0u, WaitExitCode(writer, 120000));

  ASSERT_TRUE(FileExists(old)) << "the writers never rolled the log over";
  const std::string current = FileExists(file) ? ReadFileBytes(file) : "";
  const std::string rolled = ReadFileBytes(old);
  EXPECT_LE(current.size(), 100000u);
  EXPECT_GT(rolled.size(), 100000u);
  EXPECT_LT(rolled.size(), 100000u + 120u) << "the rollover waits for only the line that crossed the limit";

  // Every line whole; per writer, the lines present in both files together
  // are one unbroken run that ends with the writer's last line.
  const std::regex whole(R"(W(\d) (\d{5}) ([a-z])\3{79} end)");
  std::map<int, std::vector<int>> seen;
  for (const std::string* bytes : {&rolled, &current}) {
    bool cleanEnd = true;
    for (const auto& line : Lines(*bytes, &cleanEnd)) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(line, m, whole)) << "torn line: " << line;
      seen[std::stoi(m[1])].push_back(std::stoi(m[2]));
    }
    EXPECT_TRUE(cleanEnd);
  }
  for (int w = 0; w < kWriters; ++w) {
    SCOPED_TRACE("writer " + std::to_string(w));
    const auto& numbers = seen[w];
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(kLinesEach - 1, numbers.back());
    for (size_t i = 1; i < numbers.size(); ++i) ASSERT_EQ(numbers[i - 1] + 1, numbers[i]);
  }
  RemoveTree(DataFolder());
}

}  // namespace
