#include "platform/windows/accessible_names.h"

#include <oleacc.h>

#include <algorithm>
#include <vector>

#include "platform/core/accessible_name_rule.h"
#include "platform/windows/system_library.h"

namespace platform {
namespace {

constexpr UINT text_code_page = 1252;  // the suite's texts, as the rule reads them
const char previous_procedure[] = "Orrerix.EditProcedure";
const char annotated[] = "Orrerix.Annotated";

// --- the dialog's controls as the rule sees them --------------------------------

std::string code_page_text(HWND window) {
    int n = GetWindowTextLengthW(window);
    std::wstring wide(size_t(n) + 1, L'\0');
    n = GetWindowTextW(window, &wide[0], n + 1);
    int m = WideCharToMultiByte(text_code_page, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(std::max(m, 0)), '\0');
    if (m > 0) WideCharToMultiByte(text_code_page, 0, wide.data(), n, &out[0], m, nullptr, nullptr);
    return out;
}

std::wstring wide_text(const std::string& text) {
    int n = MultiByteToWideChar(text_code_page, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(text_code_page, 0, text.data(), int(text.size()), &out[0], n);
    return out;
}

struct ClassRow {
    const char* name;
    LayoutKind kind;
};
const ClassRow control_classes[] = {{"Edit", LayoutKind::edit}, {"Static", LayoutKind::static_text}};

LayoutKind kind_of(HWND window, uint32_t style) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    for (const ClassRow& row : control_classes)
        if (lstrcmpiA(name, row.name) == 0) return row.kind;
    bool group_box = lstrcmpiA(name, "Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX;
    return group_box ? LayoutKind::group_box : LayoutKind::other;
}

// The controls of `dialog` in z-order, which is their template order, placed
// in dialog units (from the pixels of 4 horizontal and 8 vertical units);
// `index` is set to the place of `control` among them (-1 when absent).
std::vector<LayoutControl> layout_of(HWND dialog, HWND control, int& index) {
    RECT units = {0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    int per_x = std::max(1, int(units.right)), per_y = std::max(1, int(units.bottom));
    std::vector<LayoutControl> layout;
    index = -1;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == control) index = int(layout.size());
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
        LayoutControl c;
        c.style = uint32_t(GetWindowLongW(w, GWL_STYLE));
        c.kind = kind_of(w, c.style);
        c.x = MulDiv(r.left, 4, per_x);
        c.y = MulDiv(r.top, 8, per_y);
        c.width = MulDiv(r.right - r.left, 4, per_x);
        c.height = MulDiv(r.bottom - r.top, 8, per_y);
        if (c.kind != LayoutKind::edit) c.text = code_page_text(w);
        layout.push_back(c);
    }
    return layout;
}

// --- the system's libraries, loaded when a client first asks ----------------------

struct Accessibility {
    decltype(&CreateStdAccessibleObject) create_standard = nullptr;
    decltype(&LresultFromObject) result_from_object = nullptr;
    decltype(&CoInitializeEx) initialize = nullptr;
    decltype(&CoCreateInstance) create_instance = nullptr;
    decltype(&SysAllocString) allocate_string = nullptr;
    IAccPropServices* annotations = nullptr;  // null where the system has none
    bool ready = false;
};

const Accessibility* loaded = nullptr;  // once a client has asked

const Accessibility& accessibility() {
    static Accessibility a;
    if (loaded) return a;
    loaded = &a;
    const SystemSymbol oleacc[] = {{"CreateStdAccessibleObject", &a.create_standard},
                                   {"LresultFromObject", &a.result_from_object}};
    const SystemSymbol ole32[] = {{"CoInitializeEx", &a.initialize}, {"CoCreateInstance", &a.create_instance}};
    const SystemSymbol oleaut32[] = {{"SysAllocString", &a.allocate_string}};
    a.ready = resolve_system_symbols("ole32.dll", ole32, 2) && resolve_system_symbols("oleaut32.dll", oleaut32, 1) &&
              resolve_system_symbols("oleacc.dll", oleacc, 2);
    if (!a.ready) return a;
    // The objects handed to clients are marshalled by COM on this thread.
    a.initialize(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(a.create_instance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                 reinterpret_cast<void**>(&a.annotations))))
        a.annotations = nullptr;
    return a;
}

// --- a field's client object: the system's own, with the suite's name -----------------
// (the object the system makes for the window's class, which Wine makes as
// Windows does; Wine 8 has no CreateStdAccessibleProxy)

bool is_self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

class NamedField final : public IAccessible {
public:
    NamedField(IAccessible* system, std::wstring name) : system_(system), name_(std::move(name)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return system_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            system_->Release();
            delete this;
        }
        return ULONG(left);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!is_self(child)) return system_->get_accName(child, name);
        if (!name) return E_INVALIDARG;
        *name = accessibility().allocate_string(name_.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }

    // Everything else is the system's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return system_->GetTypeInfoCount(n); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override {
        return system_->GetTypeInfo(i, l, t);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT n, LCID l, DISPID* ids) override {
        return system_->GetIDsOfNames(iid, names, n, l, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID l, WORD flags, DISPPARAMS* p, VARIANT* r,
                                     EXCEPINFO* e, UINT* a) override {
        return system_->Invoke(id, iid, l, flags, p, r, e, a);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override { return system_->get_accParent(p); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* n) override { return system_->get_accChildCount(n); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** p) override { return system_->get_accChild(c, p); }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* v) override { return system_->get_accValue(c, v); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT c, BSTR* d) override {
        return system_->get_accDescription(c, d);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* r) override { return system_->get_accRole(c, r); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* s) override { return system_->get_accState(c, s); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* h) override { return system_->get_accHelp(c, h); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, LONG* t) override {
        return system_->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* k) override {
        return system_->get_accKeyboardShortcut(c, k);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* f) override { return system_->get_accFocus(f); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* s) override { return system_->get_accSelection(s); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* a) override {
        return system_->get_accDefaultAction(c, a);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT c) override { return system_->accSelect(flags, c); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT c) override {
        return system_->accLocation(x, y, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG d, VARIANT s, VARIANT* e) override {
        return system_->accNavigate(d, s, e);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* c) override { return system_->accHitTest(x, y, c); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override { return system_->accDoDefaultAction(c); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR n) override { return system_->put_accName(c, n); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR v) override { return system_->put_accValue(c, v); }

private:
    IAccessible* system_;
    std::wstring name_;
    LONG references_ = 1;
};

// The answer to a client asking for a field's client object; 0 (the
// system's own answer) when it cannot be made.
LRESULT client_object(HWND edit, WPARAM wparam) {
    const Accessibility& a = accessibility();
    if (!a.ready) return 0;
    IAccessible* system = nullptr;
    if (FAILED(a.create_standard(edit, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&system))) || !system)
        return 0;
    NamedField* field = new NamedField(system, accessible_name_of(edit));
    LRESULT result = a.result_from_object(IID_IAccessible, wparam, field);
    field->Release();
    return result < 0 ? 0 : result;
}

// Dynamic Annotation of every field of the dialog, the first time a client
// asks anything of one of them, before the system builds its own object.
void annotate(HWND dialog) {
    if (GetPropA(dialog, annotated)) return;
    SetPropA(dialog, annotated, HANDLE(1));
    IAccPropServices* services = accessibility().annotations;
    if (!services) return;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetPropA(w, previous_procedure))
            services->SetHwndPropStr(w, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                     accessible_name_of(w).c_str());
}

LRESULT CALLBACK edit_procedure(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(edit, previous_procedure));
    if (message == WM_GETOBJECT) {
        annotate(GetParent(edit));
        if (LONG(DWORD(lparam)) == OBJID_CLIENT)
            if (LRESULT answer = client_object(edit, wparam)) return answer;
    }
    if (message == WM_NCDESTROY) {
        if (loaded && loaded->annotations)
            loaded->annotations->ClearHwndProps(edit, DWORD(OBJID_CLIENT), CHILDID_SELF, &PROPID_ACC_NAME, 1);
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(edit, previous_procedure);
        RemovePropA(GetParent(edit), annotated);
    }
    return CallWindowProcW(previous, edit, message, wparam, lparam);
}

}  // namespace

std::wstring accessible_name_of(HWND control) {
    int index = -1;
    std::vector<LayoutControl> layout = layout_of(GetParent(control), control, index);
    return index < 0 ? L"" : wide_text(name_of_parts(layout, name_parts(layout, index)));
}

void name_fields_for_accessibility(HWND dialog) {
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (kind_of(w, uint32_t(GetWindowLongW(w, GWL_STYLE))) != LayoutKind::edit || GetPropA(w, previous_procedure))
            continue;
        SetPropA(w, previous_procedure, reinterpret_cast<HANDLE>(GetWindowLongPtrW(w, GWLP_WNDPROC)));
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit_procedure));
    }
}

}  // namespace platform
