#pragma once
// The pictures of the ribbon's controls, drawn for any square size (the
// ribbon asks for 32 x 32 and 16 x 16).
#include <windows.h>

void DrawAddNotePicture(HDC dc, int size);
void DrawDeleteNotePicture(HDC dc, int size);
void DrawConfigurePicture(HDC dc, int size);
void DrawOptionsPicture(HDC dc, int size);
void DrawTellFriendsPicture(HDC dc, int size);
void DrawFacebookPicture(HDC dc, int size);
void DrawTwitterPicture(HDC dc, int size);
void DrawLinkedInPicture(HDC dc, int size);
void DrawHelpPicture(HDC dc, int size);
void DrawAboutPicture(HDC dc, int size);
