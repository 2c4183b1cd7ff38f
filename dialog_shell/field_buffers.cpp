/*
 * The constructor does all the reading, the object owns the heap blocks until its destructor, and
 * each number is converted anew on request.
 */
#include "dialog_shell/field_buffers.h"

#include "dialog_shell/numeric_field.h"

namespace shell {

FieldBuffers::FieldBuffers(HWND dialog, const int* ids, int count) {
    if (count < 0 || count > max_fields) return;
    // Set before allocating, so the destructor also frees a partly filled set.
    count_ = count;
    int lengths[max_fields] = {};
    for (int k = 0; k < count; ++k) lengths[k] = GetWindowTextLengthA(GetDlgItem(dialog, ids[k]));
    for (int k = 0; k < count; ++k) {
        buffers_[k] = GlobalAlloc(GMEM_ZEROINIT, SIZE_T(lengths[k]) + 1);
        if (!buffers_[k]) return;
    }
    for (int k = 0; k < count; ++k)
        GetDlgItemTextA(dialog, ids[k], static_cast<char*>(buffers_[k]), lengths[k] + 1);
    ok_ = true;
}

FieldBuffers::~FieldBuffers() {
    for (int k = 0; k < count_; ++k)
        if (buffers_[k]) GlobalFree(buffers_[k]);
}

// Needs ok(), since read_number dereferences the buffer.
double FieldBuffers::number(int k) const { return read_number(text(k)); }

}  // namespace shell
