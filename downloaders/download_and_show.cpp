#include "downloaders/download_and_show.h"

#include "platform/core/download.h"
#include "dialog_shell/dialog_procedure.h"
#include "dialog_shell/field_buffers.h"

namespace downloaders {
namespace {

const char* const failure_caption = "Error";
const char* const failure_prefix = "Download failed: ";

bool kept_unencoded(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Downloads `address` into the row's file, then opens the file, inside a
// progress window owned by `dialog`.
void fetch_and_open(HWND dialog, DLGPROC procedure, const Downloader& tool, const std::string& address,
                    const char* file) {
    HWND progress = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(tool.progress_template),
                                       dialog, procedure, 0);
    ShowWindow(progress, SW_SHOW);
    platform::DownloadOutcome outcome = platform::download_to_file(address, file);
    if (outcome.ok) ShellExecuteA(NULL, "open", file, NULL, NULL, SW_SHOWNORMAL);
    // Hidden, not destroyed: it goes with the main dialog.
    EndDialog(progress, 0);
    if (!outcome.ok) {
        std::string text = failure_prefix + outcome.reason;
        MessageBoxA(dialog, text.c_str(), failure_caption, MB_OK);
    }
}

}  // namespace

std::string percent_encoded(const char* text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (kept_unencoded(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void download_and_show(HWND dialog, DLGPROC procedure, const Downloader& tool, const DownloadRow& row) {
    std::string address = std::string(base_url_of(row.service)) + row.path_and_query;
    if (row.text_field) {
        // Read as every input field is read; no buffer, no download.
        shell::FieldBuffers typed(dialog, &row.text_field, 1);
        if (!typed.ok()) return;
        address += percent_encoded(typed.text(0));
    }
    fetch_and_open(dialog, procedure, tool, address, row.file);
}

INT_PTR downloader_procedure(const Downloader& tool, DLGPROC self, HWND dialog, UINT message,
                             WPARAM wparam, LPARAM) {
    return shell::dialog_procedure(dialog, message, wparam, [&](int id) {
        for (int k = 0; k < tool.closing_count; ++k)
            if (id == tool.closing[k]) EndDialog(dialog, 0);
        for (int k = 0; k < tool.row_count; ++k)
            if (id == tool.rows[k].command) download_and_show(dialog, self, tool, tool.rows[k]);
        if (tool.help_command && id == tool.help_command)
            DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(tool.help_template), dialog, self,
                            0);
    });
}

}  // namespace downloaders
