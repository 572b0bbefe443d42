#pragma once
// Late-bound calls on Outlook's objects by member name. Every failure raises
// EOleError carrying Outlook's own text for it.
#include <initializer_list>

#include "platform/base/com.h"

// Property get (with optional index arguments, e.g. Item(1)).
Variant OleGet(IDispatch* object, const wchar_t* member, std::initializer_list<Variant> args = {});
// The property as an object; null when Outlook answers Nothing.
ComPtr<IDispatch> OleGetObject(IDispatch* object, const wchar_t* member, std::initializer_list<Variant> args = {});
void OlePut(IDispatch* object, const wchar_t* member, const Variant& value);
Variant OleCall(IDispatch* object, const wchar_t* member, std::initializer_list<Variant> args = {});

// The object taken as the interface Outlook publishes under iid; null when
// it is something else.
ComPtr<IDispatch> TakeAs(IDispatch* object, REFIID iid);
