#include "tests/support/ui_driver.h"

#include <algorithm>
#include <cstdio>

#include <commctrl.h>

#include "platform/base/text.h"

namespace {
void PrintFailure(const std::string& message) { std::fprintf(stderr, "ui driver: %s\n", message.c_str()); }
UiFailureReporter g_report = PrintFailure;

// One driver per thread: the hook and timer callbacks find it here.
thread_local UiDriver* t_driver = nullptr;
// Windows activated and not yet handed over.
thread_local std::vector<HWND> t_pending;
// The message that hands a window over, posted to the driver's own
// message-only window.
constexpr UINT kHandOver = WM_APP + 1;

BOOL CALLBACK CollectChildren(HWND child, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
  return TRUE;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(parent, CollectChildren, reinterpret_cast<LPARAM>(&children));
  return children;
}

std::wstring WithoutAmpersands(std::wstring text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

bool IsButton(HWND window) {
  if (ClassName(window) != L"Button") return false;
  const LONG style = GetWindowLongW(window, GWL_STYLE) & 0x0F;
  return style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON || style == BS_SPLITBUTTON ||
         style == BS_DEFSPLITBUTTON || style == BS_COMMANDLINK || style == BS_DEFCOMMANDLINK;
}
}  // namespace

void SetUiFailureReporter(UiFailureReporter report) { g_report = report ? report : PrintFailure; }

UiDriver::UiDriver() {
  t_driver = this;
  static const ATOM windowClass = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HandOverProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PinvarroUiDriver";
    return RegisterClassW(&windowClass);
  }();
  messages_ = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  hook_ = SetWindowsHookExW(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
  if (!hook_) g_report("SetWindowsHookEx failed: " + std::to_string(GetLastError()));
}

UiDriver::~UiDriver() {
  if (hook_) UnhookWindowsHookEx(hook_);
  DestroyWindow(messages_);
  t_pending.clear();
  t_driver = nullptr;
  if (!handlers_.empty()) g_report(std::to_string(handlers_.size()) + " expected window(s) never appeared");
}

void UiDriver::Expect(Handler handler) { handlers_.push_back(std::move(handler)); }

LRESULT CALLBACK UiDriver::CbtProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && t_driver) {
    HWND window = reinterpret_cast<HWND>(wParam);
    const auto& handled = t_driver->handled_;
    const bool pending = std::find(t_pending.begin(), t_pending.end(), window) != t_pending.end();
    // A window activates again when a box it opened closes: hand it over once.
    if (!pending && std::find(handled.begin(), handled.end(), window) == handled.end()) {
      // The window is not ready yet; a posted message reaches the driver
      // from inside its modal loop, without a timer's delay.
      t_pending.push_back(window);
      PostMessageW(t_driver->messages_, kHandOver, 0, reinterpret_cast<LPARAM>(window));
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK UiDriver::HandOverProc(HWND messages, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kHandOver) return DefWindowProcW(messages, message, wParam, lParam);
  HWND window = reinterpret_cast<HWND>(lParam);
  std::erase(t_pending, window);
  if (t_driver && IsWindow(window)) t_driver->Dispatch(window);
  return 0;
}

void UiDriver::Dispatch(HWND window) {
  handled_.push_back(window);
  seen_.push_back(WindowText(window));
  if (handlers_.empty()) {
    ++unexpected_;
    g_report("unexpected window \"" + WideToUtf8(WindowText(window)) + "\"");
    PostMessageW(window, WM_CLOSE, 0, 0);
    return;
  }
  Handler handler = std::move(handlers_.front());
  handlers_.pop_front();
  handler(window);
}

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

std::vector<std::wstring> StaticTexts(HWND dialog) {
  std::vector<std::wstring> texts;
  for (HWND child : Children(dialog))
    if (ClassName(child) == L"Static" && IsWindowVisible(child) && GetWindowTextLengthW(child) > 0)
      texts.push_back(WindowText(child));
  return texts;
}

std::vector<std::wstring> ButtonCaptions(HWND dialog) {
  std::vector<std::wstring> captions;
  for (HWND child : Children(dialog))
    if (IsButton(child) && IsWindowVisible(child)) captions.push_back(WithoutAmpersands(WindowText(child)));
  return captions;
}

void ClickButton(HWND dialog, const std::wstring& caption) {
  for (HWND child : Children(dialog)) {
    if (IsButton(child) && IsWindowVisible(child) && WithoutAmpersands(WindowText(child)) == caption) {
      SendMessageW(child, BM_CLICK, 0, 0);
      return;
    }
  }
  g_report("no button \"" + WideToUtf8(caption) + "\" in \"" + WideToUtf8(WindowText(dialog)) + "\"");
}

void TypeText(HWND control, const std::wstring& text) {
  for (wchar_t c : text) SendMessageW(control, WM_CHAR, c, 1);
}

void PressKey(HWND control, UINT virtualKey) {
  SetFocus(control);
  const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
  const LPARAM up = down | (1u << 30) | (1u << 31);
  PostMessageW(control, WM_KEYDOWN, virtualKey, down);
  PostMessageW(control, WM_KEYUP, virtualKey, up);
}

void SetSelection(HWND edit, int start, int end) { SendMessageW(edit, EM_SETSEL, start, end); }
