#pragma once
// The add-in object as Outlook gets it: the class factory of the coclass,
// then an instance asked for IDTExtensibility2.
#include "addin/OLPinvarro.h"

inline HRESULT NewPinvarroAddIn(ComPtr<IDTExtensibility2>& addin) {
  ComPtr<IClassFactory> factory;
  const HRESULT hr = PinvarroServer().GetClassObject(CLASS_OLPinvarro, IID_IClassFactory, factory.put_void());
  if (FAILED(hr)) return hr;
  return factory->CreateInstance(nullptr, __uuidof(IDTExtensibility2), addin.put_void());
}
