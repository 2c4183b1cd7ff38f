// The download-and-show flow shared by the three downloaders: a program is a
// table of its buttons, each naming a service path and a local file; a press
// shows the progress window, downloads the file and opens it with the shell.
#pragma once

#include <string>

#include "downloaders/hosts.h"
#include "platform/win32.h"

namespace downloaders {

constexpr int main_template = 101;
constexpr int max_rows = 3;
constexpr int max_closing = 2;

struct DownloadRow {
    int command;              // the push button that starts it
    Service service;
    const char* path_and_query;
    const char* file;         // in the working directory
    int text_field;           // edit field whose text ends the address, 0: none
};

struct Downloader {
    int progress_template;
    DownloadRow rows[max_rows];
    int row_count;
    int closing[max_closing];  // commands that end the dialog they come from
    int closing_count;
    int help_command;          // opens help_template as a modal dialog, 0: none
    int help_template;
};

// `text` with letters, digits and -._~ kept and every other byte as %XX, so
// typed text cannot add parameters, a fragment or a line break to a query.
std::string percent_encoded(const char* text);

// The flow for one row, run from `dialog` with `procedure` serving the
// progress window. A failed download opens nothing, keeps the earlier file
// and says why in a message box.
void download_and_show(HWND dialog, DLGPROC procedure, const Downloader& tool, const DownloadRow& row);

// The dialog procedure of a downloader, for its main, help and progress
// windows alike.
INT_PTR downloader_procedure(const Downloader& tool, DLGPROC self, HWND dialog, UINT message,
                             WPARAM wparam, LPARAM lparam);

template <const Downloader& Tool>
INT_PTR CALLBACK downloader_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return downloader_procedure(Tool, downloader_dialog<Tool>, dialog, message, wparam, lparam);
}

// The process entry of a downloader: runs its main template.
template <const Downloader& Tool>
int run_downloader(HINSTANCE instance) {
    return int(DialogBoxParamA(instance, MAKEINTRESOURCEA(main_template), NULL, downloader_dialog<Tool>, 0));
}

}  // namespace downloaders
