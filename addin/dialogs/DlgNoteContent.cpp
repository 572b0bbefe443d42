#include "addin/dialogs/DlgNoteContent.h"

#include <algorithm>

#include "addin/dialogs/DialogResources.h"
#include "addin/dialogs/NoteTimeStamp.h"
#include "platform/forms/message_dialog.h"

namespace {
const TControlDescription kControls[] = {
    {.kind = TControlKind::Memo,
     .name = L"EditNoteMemo",
     .bounds = {0, 0, 535, 237},
     .style = WS_VSCROLL,
     .anchors = akLeft | akTop | akRight | akBottom,
     .tabOrder = 0},
    {.kind = TControlKind::Button,
     .name = L"BtnOK",
     .caption = L"OK",
     .bounds = {347, 251, 75, 25},
     .anchors = akLeft | akBottom,
     .tabOrder = 1,
     .modalResult = mrOk},
    {.kind = TControlKind::Button,
     .name = L"BtnCancel",
     .caption = L"Cancel",
     .bounds = {440, 251, 75, 25},
     .anchors = akLeft | akBottom,
     .tabOrder = 2,
     .modalResult = mrCancel},
    {.kind = TControlKind::Button,
     .name = L"BtnTimeStamp",
     .caption = L"Add Timestamp",
     .bounds = {20, 251, 98, 25},
     .anchors = akLeft | akBottom,
     .tabOrder = 3,
     .onClick = Handler<&TFrmNoteContent::BtnTimeStampClick>},
};

const TFormDescription kFrmNoteContent = {
    .caption = L"Enter your note",
    .clientWidth = 535,
    .clientHeight = 382,
    .position = TFormPosition::Designed,
    .left = 244,
    .top = 219,
    .border = TBorderStyle::Sizeable,
    .color = clWhite,
    .font = {L"MS Sans Serif", 11},
    .icon = IDI_NOTE,
    .keyPreview = true,
    .onKeyPress = Handler<&TFrmNoteContent::FormKeyPress>,
    .onShow = Handler<&TFrmNoteContent::FormShow>,
    .controls = kControls,
};

constexpr COLORREF kMemoColor = RGB(255, 255, 205);
constexpr wchar_t kEscape = L'\x1b';
}  // namespace

TFrmNoteContent::TFrmNoteContent(TAddInModule* AAddIn)
    : TForm(kFrmNoteContent),
      EditNoteMemo(&Control<TMemo>(L"EditNoteMemo")),
      BtnOK(&Control<TButton>(L"BtnOK")),
      BtnCancel(&Control<TButton>(L"BtnCancel")),
      BtnTimeStamp(&Control<TButton>(L"BtnTimeStamp")),
      FAddIn(AAddIn) {
  EditNoteMemo->SetColor(kMemoColor);
  EditNoteMemo->SetFont(L"Arial", 10);
}

TFrmNoteContent::~TFrmNoteContent() { FAddIn = nullptr; }

void TFrmNoteContent::BtnTimeStampClick(TWinControl&) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  const std::wstring stamp = NoteTimeStamp(now);

  const HWND memo = EditNoteMemo->Handle();
  DWORD selectionEnd = 0;
  SendMessageW(memo, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&selectionEnd));
  const auto y = static_cast<int>(SendMessageW(memo, EM_LINEFROMCHAR, selectionEnd, 0));
  const auto lineStart = static_cast<DWORD>(SendMessageW(memo, EM_LINEINDEX, y, 0));
  const size_t x = selectionEnd - lineStart;

  std::wstring line = EditNoteMemo->Line(y);
  line.insert(std::min(x, line.size()), stamp);
  EditNoteMemo->SetLine(y, line);

  // From where the line began before the change: the text before it is
  // untouched, while the line's own start can move when the longer line
  // wraps anew.
  const auto caret = static_cast<WPARAM>(lineStart + x + stamp.size());
  SendMessageW(memo, EM_SETSEL, caret, caret);
  SendMessageW(memo, EM_SCROLLCARET, 0, 0);
  EditNoteMemo->SetFocus();
}

void TFrmNoteContent::FormKeyPress(TWinControl&, wchar_t& Key) {
  if (Key == kEscape) BtnCancel->Click();
}

void TFrmNoteContent::FormShow(TWinControl&) {
  try {
    EditNoteMemo->SetFocus();
  } catch (...) {
    // The editor opens all the same; the user can click into the memo.
  }
}

void TFrmNoteContent::ApplyFinalLayout() {
  // All three are design pixels. Taken as device pixels, 93 and 14 would put
  // the buttons partly below the client area on a 150 % screen, whose title
  // bar and frame grow with it.
  SetHeight(Height() - Scale(91));
  EditNoteMemo->SetHeight(Height() - Scale(93));
  const int buttonsTop = EditNoteMemo->Height() + Scale(14);
  for (TButton* button : {BtnOK, BtnCancel, BtnTimeStamp}) button->SetTop(buttonsTop);
}
