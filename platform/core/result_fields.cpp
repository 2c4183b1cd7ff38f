#include "platform/result_fields.h"

#include "platform/core/backend.h"
#include "platform/core/window.h"

namespace platform {

void mark_result_field(HWND dialog, int id) {
    HWND field = GetDlgItem(dialog, id);
    if (!field || !is_edit(field) || field->result_field) return;
    field->result_field = true;
    backend().result_marked(field);
}

}  // namespace platform
