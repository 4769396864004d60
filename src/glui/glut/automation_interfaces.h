#pragma once

#include <windows.h>
// After Windows' own, which they build on.
#include <oleauto.h>
#include <unknwn.h>

// The part of UI Automation's provider interfaces that the panels answer, declared here
// from their documented layouts: MinGW-w64's headers lack the range value and value
// patterns and the ids, and their function declarations do not compile as C++. The
// interfaces are abstract classes whose virtual functions are in the documented order, as
// COM lays them out; the functions are taken from UIAutomationCore.dll by name, as no
// import library for it comes with MinGW-w64.

namespace glui::automation {

// Ids, as UI Automation numbers them.
enum : int {
  RootObjectId = -25, // WM_GETOBJECT's object id for UI Automation

  ValuePattern = 10002,
  RangeValuePattern = 10003,

  FocusChangedEvent = 20005,

  ControlTypeProperty = 30003,
  NameProperty = 30005,
  HasKeyboardFocusProperty = 30008,
  IsKeyboardFocusableProperty = 30009,
  IsEnabledProperty = 30010,
  AutomationIdProperty = 30011,
  IsControlElementProperty = 30016,
  IsContentElementProperty = 30017,
  ValueValueProperty = 30045,
  RangeValueValueProperty = 30047,

  SpinnerControlType = 50016,

  AppendRuntimeId = 3, // a runtime id's first part: the rest is appended to the host's
};

// What a provider answers for an element that is gone.
const HRESULT elementNotAvailable = static_cast<HRESULT>(0x80040201L);

enum ProviderOptions : int { ServerSideProvider = 2 };
enum NavigateDirection : int { Parent, NextSibling, PreviousSibling, FirstChild, LastChild };

struct Rect {
  double left, top, width, height;
};

struct IRawElementProviderSimple : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions *options) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPatternProvider(int pattern, IUnknown **provider) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPropertyValue(int property, VARIANT *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  get_HostRawElementProvider(IRawElementProviderSimple **host) = 0;
};

struct IRawElementProviderFragmentRoot;

struct IRawElementProviderFragment : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                             IRawElementProviderFragment **to) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY **id) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_BoundingRectangle(Rect *rect) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY **roots) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot **root) = 0;
};

struct IRawElementProviderFragmentRoot : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                             IRawElementProviderFragment **at) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment **focused) = 0;
};

struct IValueProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL *readOnly) = 0;
};

struct IRangeValueProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetValue(double value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(double *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL *readOnly) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Maximum(double *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Minimum(double *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_LargeChange(double *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SmallChange(double *value) = 0;
};

// The interfaces' ids.
constexpr GUID simpleId = {
    0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};
constexpr GUID fragmentId = {
    0xf7063da8, 0x8359, 0x439c, {0x92, 0x97, 0xbb, 0xc5, 0x29, 0x9a, 0x7d, 0x87}};
constexpr GUID fragmentRootId = {
    0x620ce2a5, 0xab8f, 0x40a9, {0x86, 0xcb, 0xde, 0x3c, 0x75, 0x59, 0x9b, 0x58}};
constexpr GUID valueId = {
    0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};
constexpr GUID rangeValueId = {
    0x36dc7aef, 0x33e6, 0x4691, {0xaf, 0xe1, 0x2b, 0xe7, 0x27, 0x4b, 0x3d, 0x33}};

// UIAutomationCore.dll's calls for providers.
using ReturnRawElementProvider = LRESULT(WINAPI *)(HWND, WPARAM, LPARAM,
                                                   IRawElementProviderSimple *);
using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IRawElementProviderSimple **);
using RaiseAutomationEvent = HRESULT(WINAPI *)(IRawElementProviderSimple *, int);
using RaiseAutomationPropertyChangedEvent = HRESULT(WINAPI *)(IRawElementProviderSimple *, int,
                                                              VARIANT, VARIANT);
using ClientsAreListening = BOOL(WINAPI *)();

// And OLE Automation's (OLEAUT32.dll), for the values handed over, taken from it in the
// same way, so that a program nobody reads does not load it.
using SysAllocStringLenCall = BSTR(WINAPI *)(const OLECHAR *, UINT);
using SafeArrayCreateVectorCall = SAFEARRAY *(WINAPI *)(VARTYPE, LONG, ULONG);
using SafeArrayPutElementCall = HRESULT(WINAPI *)(SAFEARRAY *, LONG *, void *);
using VariantClearCall = HRESULT(WINAPI *)(VARIANTARG *);

} // namespace glui::automation
