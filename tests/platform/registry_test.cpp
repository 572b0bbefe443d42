// Reading a text value as it may lie in the registry: of any length around
// the size read at the first call, with or without its terminating zero, or
// of another type.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/registry.h"
#include "platform/base/text.h"

namespace {

const std::wstring kKey = L"Software\\PinvarroTest\\Registry";

class RegistryValue : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteRegTree(HKEY_CURRENT_USER, kKey);
    key_ = CreateRegKey(HKEY_CURRENT_USER, kKey);
  }
  void TearDown() override {
    key_ = {};
    DeleteRegTree(HKEY_CURRENT_USER, kKey);
  }
  // Stores exactly these bytes, so that a test decides about the zeros.
  void Store(const std::wstring& name, DWORD type, const std::vector<BYTE>& bytes) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key_.get(), name.c_str(), 0, type, bytes.data(),
                                            static_cast<DWORD>(bytes.size())));
  }

  unique_hkey key_;
};

std::vector<BYTE> Bytes(const std::wstring& text, bool terminated) {
  const auto* first = reinterpret_cast<const BYTE*>(text.c_str());
  return std::vector<BYTE>(first, first + (text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
}

TEST_F(RegistryValue, TextOfEveryLengthAndShapeReadsBack) {
  struct Case {
    const char* name;
    std::wstring stored;
    bool terminated;
    DWORD type;
    std::wstring expected;
  } cases[] = {
      {"empty", L"", true, REG_SZ, L""},
      {"empty without its zero", L"", false, REG_SZ, L""},
      {"short", L"C:\\Office11\\OUTLOOK.EXE", true, REG_SZ, L"C:\\Office11\\OUTLOOK.EXE"},
      {"short without its zero", L"abc", false, REG_SZ, L"abc"},
      {"one below the first read", std::wstring(MAX_PATH - 1, L'a'), true, REG_SZ, std::wstring(MAX_PATH - 1, L'a')},
      {"the first read's size with its zero", std::wstring(MAX_PATH, L'b'), true, REG_SZ, std::wstring(MAX_PATH, L'b')},
      {"the first read's size without its zero", std::wstring(MAX_PATH, L'c'), false, REG_SZ,
       std::wstring(MAX_PATH, L'c')},
      {"one above the first read", std::wstring(MAX_PATH + 1, L'd'), true, REG_SZ, std::wstring(MAX_PATH + 1, L'd')},
      {"huge", std::wstring(100000, L'e'), true, REG_SZ, std::wstring(100000, L'e')},
      {"a zero inside ends it", std::wstring(L"first\0second", 12), true, REG_SZ, L"first"},
      {"expandable, left unexpanded", L"%SystemRoot%\\x", true, REG_EXPAND_SZ, L"%SystemRoot%\\x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(L"value", c.type, Bytes(c.stored, c.terminated));
    const std::optional<std::wstring> read = ReadRegString(key_.get(), L"value");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(c.expected.size(), read->size());
    EXPECT_TRUE(c.expected == *read) << WideToUtf8(read->substr(0, 40));
  }
  // A half character at the end is dropped, at either side of the first
  // read's size.
  for (const size_t length : {size_t{2}, size_t{MAX_PATH}}) {
    SCOPED_TRACE(length);
    std::vector<BYTE> odd = Bytes(std::wstring(length, L'f'), false);
    odd.push_back('g');
    Store(L"value", REG_SZ, odd);
    EXPECT_EQ(std::wstring(length, L'f'), ReadRegString(key_.get(), L"value"));
  }
}

TEST_F(RegistryValue, AMissingValueIsNoneAndAnotherTypeFails) {
  EXPECT_EQ(std::nullopt, ReadRegString(key_.get(), L"missing"));
  const DWORD number = 11;
  Store(L"number", REG_DWORD,
        std::vector<BYTE>(reinterpret_cast<const BYTE*>(&number), reinterpret_cast<const BYTE*>(&number + 1)));
  EXPECT_THROW(ReadRegString(key_.get(), L"number"), ERegistryError);
  Store(L"long binary", REG_BINARY, std::vector<BYTE>(4 * MAX_PATH, 0x41));
  EXPECT_THROW(ReadRegString(key_.get(), L"long binary"), ERegistryError);
}

}  // namespace
