// Input fields read as the tools read them: every length first, then one
// zero-filled buffer per field, then every copy, and the buffers released
// when the command is done.
#pragma once

#include "platform/win32.h"

namespace shell {

constexpr int max_fields = 8;

class FieldBuffers {
public:
    // Reads the fields `ids` of `dialog`. When a buffer cannot be allocated,
    // or `count` is not between 0 and max_fields, nothing is read and ok() is
    // false.
    FieldBuffers(HWND dialog, const int* ids, int count);
    // Reads every field of `ids`, a list whose length the compiler checks.
    template <int count>
    FieldBuffers(HWND dialog, const int (&ids)[count]) : FieldBuffers(dialog, ids, count) {
        static_assert(count <= max_fields, "more fields than FieldBuffers holds");
    }
    ~FieldBuffers();
    FieldBuffers(const FieldBuffers&) = delete;
    FieldBuffers& operator=(const FieldBuffers&) = delete;

    bool ok() const { return ok_; }
    const char* text(int k) const { return static_cast<const char*>(buffers_[k]); }
    // The field's text converted as a numeric field.
    double number(int k) const;

private:
    HGLOBAL buffers_[max_fields] = {};
    int count_ = 0;
    bool ok_ = false;
};

}  // namespace shell
