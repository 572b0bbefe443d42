// file_holder PATH SHARE: opens PATH for reading with the sharing given as
// letters (r, w, d for read, write, delete), sets the event
// "PinvarroFileHeld", and keeps the file open until the event
// "PinvarroFileRelease" is set (60 s at most), as a viewer, an indexer or a
// sync client would hold a user's file. Exit code 0, or 1 when the file
// does not open.
#include <string>

#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  DWORD share = 0;
  for (const wchar_t letter : std::wstring(argv[2])) {
    if (letter == L'r') share |= FILE_SHARE_READ;
    if (letter == L'w') share |= FILE_SHARE_WRITE;
    if (letter == L'd') share |= FILE_SHARE_DELETE;
  }
  const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, L"PinvarroFileRelease");
  const HANDLE file = CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, L"PinvarroFileHeld");
  SetEvent(held);
  WaitForSingleObject(release, 60000);
  CloseHandle(file);
  CloseHandle(held);
  CloseHandle(release);
  return 0;
}
