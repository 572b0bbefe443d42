#pragma once
// The web pages the add-in opens in the user's browser.

inline constexpr wchar_t kProductWebSite[] = L"https://www.pinvarro.com";
inline constexpr wchar_t kPublisherWebSite[] = L"https://www.qzvsoft.com";

inline constexpr wchar_t kSupportPage[] = L"https://www.pinvarro.com/support/Pinvarro.php";
inline constexpr wchar_t kPromoteOnFacebookPage[] = L"https://www.qzvsoft.com/promote/pinvarro/kvz_fb.php";
inline constexpr wchar_t kPromoteOnTwitterPage[] = L"https://www.qzvsoft.com/promote/pinvarro/kvz_tw.php";
inline constexpr wchar_t kPromoteOnLinkedInPage[] = L"https://www.qzvsoft.com/promote/pinvarro/kvz_linkedin.php";
