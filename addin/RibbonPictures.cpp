#include "addin/RibbonPictures.h"

#include <algorithm>

namespace {
constexpr COLORREF kNoteYellow = RGB(255, 236, 120);
constexpr COLORREF kInk = RGB(70, 70, 70);
constexpr COLORREF kRed = RGB(200, 40, 40);
constexpr COLORREF kBlue = RGB(40, 100, 190);

// Selects a pen and a brush for its lifetime.
class Tools {
 public:
  Tools(HDC dc, COLORREF line, COLORREF fill, int width = 1)
      : dc_(dc), pen_(CreatePen(PS_SOLID, width, line)), brush_(CreateSolidBrush(fill)) {
    oldPen_ = SelectObject(dc_, pen_);
    oldBrush_ = SelectObject(dc_, brush_);
  }
  ~Tools() {
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    DeleteObject(pen_);
    DeleteObject(brush_);
  }
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;

 private:
  HDC dc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_;
  HGDIOBJ oldBrush_;
};

int Scaled(int size, int sixteenths) { return size * sixteenths / 16; }

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

// A yellow sheet with a folded corner and three lines of writing.
void DrawNote(HDC dc, int size) {
  const int left = Scaled(size, 2);
  const int top = Scaled(size, 1);
  const int right = Scaled(size, 14);
  const int bottom = Scaled(size, 15);
  const int fold = Scaled(size, 4);
  {
    Tools tools(dc, kInk, kNoteYellow);
    const POINT sheet[] = {{left, top}, {right - fold, top}, {right, top + fold}, {right, bottom}, {left, bottom}};
    Polygon(dc, sheet, 5);
    Line(dc, right - fold, top, right - fold, top + fold);
    LineTo(dc, right, top + fold);
  }
  Tools pen(dc, kInk, kNoteYellow);
  for (int row = 1; row <= 3; ++row) {
    const int y = top + Scaled(size, 3 + row * 3) - Scaled(size, 1);
    Line(dc, left + Scaled(size, 2), y, right - Scaled(size, 2), y);
  }
}

// A filled circle with one or two letters in it.
void DrawBadge(HDC dc, int size, COLORREF fill, const wchar_t* letters, bool round) {
  {
    Tools tools(dc, fill, fill);
    if (round) {
      Ellipse(dc, 0, 0, size, size);
    } else {
      RoundRect(dc, 0, 0, size, size, size / 4, size / 4);
    }
  }
  HFONT font = CreateFontW(-Scaled(size, 12), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
  const HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT all{0, 0, size, size};
  DrawTextW(dc, letters, -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
}
}  // namespace

void DrawAddNotePicture(HDC dc, int size) { DrawNote(dc, size); }

void DrawDeleteNotePicture(HDC dc, int size) {
  DrawNote(dc, size);
  Tools tools(dc, kRed, kRed, std::max(2, size / 8));
  Line(dc, Scaled(size, 7), Scaled(size, 7), Scaled(size, 15), Scaled(size, 15));
  Line(dc, Scaled(size, 15), Scaled(size, 7), Scaled(size, 7), Scaled(size, 15));
}

void DrawConfigurePicture(HDC dc, int size) {
  // A cog: a ring with eight teeth.
  const int centre = size / 2;
  {
    Tools tools(dc, kInk, kInk, std::max(2, size / 6));
    for (int i = 0; i < 4; ++i) {
      const int d = Scaled(size, 7);
      const int dx[] = {d, 0, d * 7 / 10, d * 7 / 10};
      const int dy[] = {0, d, d * 7 / 10, -d * 7 / 10};
      Line(dc, centre - dx[i], centre - dy[i], centre + dx[i], centre + dy[i]);
    }
  }
  Tools tools(dc, kInk, RGB(200, 200, 200), std::max(1, size / 10));
  Ellipse(dc, Scaled(size, 3), Scaled(size, 3), Scaled(size, 13), Scaled(size, 13));
  Tools hole(dc, kInk, RGB(255, 255, 255));
  Ellipse(dc, Scaled(size, 6), Scaled(size, 6), Scaled(size, 10), Scaled(size, 10));
}

void DrawOptionsPicture(HDC dc, int size) {
  // A ticked box.
  {
    Tools tools(dc, kInk, RGB(255, 255, 255));
    Rectangle(dc, Scaled(size, 1), Scaled(size, 1), Scaled(size, 15), Scaled(size, 15));
  }
  Tools tick(dc, RGB(30, 140, 60), RGB(30, 140, 60), std::max(2, size / 8));
  Line(dc, Scaled(size, 4), Scaled(size, 8), Scaled(size, 7), Scaled(size, 11));
  LineTo(dc, Scaled(size, 12), Scaled(size, 4));
}

void DrawTellFriendsPicture(HDC dc, int size) {
  // A speech bubble.
  Tools tools(dc, kBlue, RGB(220, 232, 250));
  RoundRect(dc, Scaled(size, 1), Scaled(size, 1), Scaled(size, 15), Scaled(size, 11), size / 4, size / 4);
  const POINT tail[] = {{Scaled(size, 4), Scaled(size, 10)}, {Scaled(size, 3), Scaled(size, 15)},
                        {Scaled(size, 8), Scaled(size, 10)}};
  Polygon(dc, tail, 3);
}

void DrawFacebookPicture(HDC dc, int size) { DrawBadge(dc, size, RGB(59, 89, 152), L"f", false); }

void DrawTwitterPicture(HDC dc, int size) { DrawBadge(dc, size, RGB(29, 161, 242), L"t", true); }

void DrawLinkedInPicture(HDC dc, int size) { DrawBadge(dc, size, RGB(0, 119, 181), L"in", false); }

void DrawHelpPicture(HDC dc, int size) { DrawBadge(dc, size, kBlue, L"?", true); }

void DrawAboutPicture(HDC dc, int size) { DrawBadge(dc, size, kBlue, L"i", true); }
