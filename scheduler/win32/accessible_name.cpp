#include "accessible_name.h"

// The annotation service's identifiers are defined here rather than imported, so the
// program needs no accessibility library of its own.
#include <initguid.h>
#include <oleacc.h>

#include <string>

namespace kestrune::win32 {

void SetAccessibleName(HWND control, std::wstring_view name) {
  if (!control) return;
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(&services))) ||
      !services) {
    return;
  }
  const std::wstring text(name);
  services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, text.c_str());
  services->Release();
}

}  // namespace kestrune::win32
