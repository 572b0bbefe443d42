#pragma once
// The type library as the code sees it: the interface IOLPinvarro and the
// library's identifiers, generated from Pinvarro.idl, and the class
// identifier of OLPinvarro.
#include "Pinvarro_h.h"

inline const CLSID& CLASS_OLPinvarro = CLSID_OLPinvarro;
