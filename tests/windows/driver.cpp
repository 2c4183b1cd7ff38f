// A Windows console program that drives one of the suite's dialog programs
// from outside, through window messages only, and prints what it sees in the
// headless transcript's form, so a Wine run and a headless Linux run of the
// same script can be compared line by line.
//
//   driver.exe <program.exe> <caption> < script
//
// starts the program, waits for its dialog (class "#32770") with that
// caption, then runs the script on the dialog that is active:
//
//   type <id> <text>   SetDlgItemTextA
//   click <id>         BM_CLICK to the push button
//   command <id>       WM_COMMAND with that identifier
//   text <id>          prints "text <id> <text>" from GetDlgItemTextA
//   close              WM_CLOSE
//   await <caption>    waits for a dialog of any process with that caption,
//                      prints "window "<caption>"" and closes it
//
// New dialogs print "dialog "<caption>"", message boxes
// "message "<caption>" "<text>"" and are answered OK. At the end, close
// requests go to the active dialog until the program ends; "exit <code>"
// follows.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWindowWaitMs = 20000;   // a program's first window under a cold Wine
constexpr DWORD kReplyWaitMs = 10000;    // one message round trip
constexpr DWORD kShowWaitMs = 500;       // a new dialog is shown once its loop idles
constexpr DWORD kPollMs = 20;
constexpr int kCloseAttempts = 10;
constexpr DWORD kCloseWaitMs = 2000;     // per close request
constexpr UINT kTextCodePage = 1252;     // the suite's texts

const char kDialogClass[] = "#32770";

// Text of the program (code page 1252) as UTF-8, as the transcript shows it.
std::string utf8_of(const char* text) {
    int n = MultiByteToWideChar(kTextCodePage, 0, text, -1, nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(kTextCodePage, 0, text, -1, &wide[0], n);
    int m = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(m, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], m, nullptr, nullptr);
    out.resize(m > 0 ? m - 1 : 0);
    return out;
}

std::string code_page_of(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], n);
    int m = WideCharToMultiByte(kTextCodePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(m, '\0');
    WideCharToMultiByte(kTextCodePage, 0, wide.c_str(), -1, &out[0], m, nullptr, nullptr);
    out.resize(m > 0 ? m - 1 : 0);
    return out;
}

// The transcript's escapes; `quoted` also escapes the double quote.
std::string escaped(const std::string& text, bool quoted) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '"' && quoted) out += "\\\"";
        else out += c;
    }
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) { out += text[i]; continue; }
        char c = text[++i];
        out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

void print_line(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string window_text(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return utf8_of(text);
}

bool is_dialog(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, kDialogClass) == 0;
}

// A message box is a dialog whose only push buttons are the standard
// answers and which has no edit field; the suite's own dialogs all have a
// button of their own.
struct MessageBoxLook {
    bool standard_buttons_only = true;
    bool has_button = false;
    std::string text;
};

BOOL CALLBACK look_at_child(HWND child, LPARAM data) {
    MessageBoxLook& look = *reinterpret_cast<MessageBoxLook*>(data);
    char name[64] = "";
    GetClassNameA(child, name, sizeof name);
    int id = GetDlgCtrlID(child);
    if (lstrcmpiA(name, "Button") == 0) {
        look.has_button = true;
        if (id < IDOK || id > IDNO) look.standard_buttons_only = false;
    } else if (lstrcmpiA(name, "Edit") == 0) {
        look.standard_buttons_only = false;
    } else if (lstrcmpiA(name, "Static") == 0 && look.text.empty()) {
        look.text = window_text(child);
    }
    return TRUE;
}

bool is_message_box(HWND window, std::string* text) {
    MessageBoxLook look;
    EnumChildWindows(window, look_at_child, reinterpret_cast<LPARAM>(&look));
    if (text) *text = look.text;
    return look.has_button && look.standard_buttons_only;
}

BOOL CALLBACK collect_dialog(HWND window, LPARAM data) {
    if (is_dialog(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

std::vector<HWND> dialogs_of_thread(DWORD thread) {
    std::vector<HWND> found;
    EnumThreadWindows(thread, collect_dialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

struct FoundWindow {
    const std::string* caption;
    DWORD process;  // 0: any
    HWND window;
};

BOOL CALLBACK match_caption(HWND window, LPARAM data) {
    FoundWindow& f = *reinterpret_cast<FoundWindow*>(data);
    if (!is_dialog(window) || !IsWindowVisible(window) || window_text(window) != *f.caption) return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (f.process && process != f.process) return TRUE;
    f.window = window;
    return FALSE;
}

// A visible top-level dialog with `caption`, of `process` (0: any), waited
// for up to `wait_ms`.
HWND wait_for_dialog(const std::string& caption, DWORD process, DWORD wait_ms) {
    for (DWORD waited = 0;; waited += kPollMs) {
        FoundWindow f{&caption, process, nullptr};
        EnumWindows(match_caption, reinterpret_cast<LPARAM>(&f));
        if (f.window || waited >= wait_ms) return f.window;
        Sleep(kPollMs);
    }
}

bool contains(const std::vector<HWND>& windows, HWND w) {
    for (HWND k : windows)
        if (k == w) return true;
    return false;
}

// The program under test: its UI thread, the dialogs seen so far, and the
// one that takes the script's commands.
struct Session {
    PROCESS_INFORMATION process{};
    DWORD thread = 0;
    std::vector<HWND> seen;
    HWND active = nullptr;
};

// Waits until `window`'s thread has handled every message sent before, or
// has entered a nested modal loop.
void settle(HWND window) {
    DWORD_PTR reply = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kReplyWaitMs, &reply);
}

void answer_message_box(Session& s, HWND box) {
    // The OK button; a box without one takes the close command instead.
    HWND ok = GetDlgItem(box, IDOK);
    if (ok) SendNotifyMessageA(ok, BM_CLICK, 0, 0);
    else PostMessageA(box, WM_CLOSE, 0, 0);
    for (DWORD waited = 0; IsWindow(box) && IsWindowVisible(box) && waited < kReplyWaitMs; waited += kPollMs)
        Sleep(kPollMs);
    settle(s.active);
}

// The enabled, visible dialog of the program that was opened last.
HWND active_dialog(const Session& s) {
    HWND active = nullptr;
    for (HWND w : s.seen)
        if (IsWindow(w) && IsWindowVisible(w) && IsWindowEnabled(w)) active = w;
    return active;
}

// Prints the dialogs and message boxes that opened since the last look,
// answers the boxes, and picks the active dialog.
void look_around(Session& s) {
    for (;;) {
        HWND fresh = nullptr;
        for (DWORD waited = 0; !fresh; waited += kPollMs) {
            bool hidden_new = false;
            for (HWND w : dialogs_of_thread(s.thread)) {
                if (contains(s.seen, w)) continue;
                if (IsWindowVisible(w)) { fresh = w; break; }
                hidden_new = true;
            }
            // A dialog shows itself once its modal loop idles; one that stays
            // hidden (a modeless window already ended) is remembered as seen.
            if (fresh || !hidden_new) break;
            if (waited >= kShowWaitMs) {
                for (HWND w : dialogs_of_thread(s.thread))
                    if (!contains(s.seen, w)) s.seen.push_back(w);
                break;
            }
            Sleep(kPollMs);
        }
        if (!fresh) break;
        std::string text;
        if (is_message_box(fresh, &text)) {
            print_line("message \"" + escaped(window_text(fresh), true) + "\" \"" + escaped(text, true) + "\"");
            s.seen.push_back(fresh);
            answer_message_box(s, fresh);
        } else {
            print_line("dialog \"" + escaped(window_text(fresh), true) + "\"");
            s.seen.push_back(fresh);
        }
    }
    s.active = active_dialog(s);
}

// Sends a message without waiting for it to be handled (the handler may
// open a modal box), then waits for the program to settle.
void deliver(Session& s, HWND target, UINT message, WPARAM wparam) {
    SendNotifyMessageA(target, message, wparam, 0);
    settle(s.active);
    Sleep(kPollMs);
    settle(s.active);
    look_around(s);
}

void await_window(const std::string& caption) {
    HWND w = wait_for_dialog(caption, 0, kWindowWaitMs);
    if (!w) {
        print_line("error no window \"" + escaped(caption, true) + "\"");
        return;
    }
    print_line("window \"" + escaped(caption, true) + "\"");
    PostMessageA(w, WM_CLOSE, 0, 0);
    for (DWORD waited = 0; IsWindow(w) && waited < kReplyWaitMs; waited += kPollMs) Sleep(kPollMs);
}

void run_command(Session& s, const std::string& line, int number) {
    size_t blank = line.find(' ');
    std::string name = line.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    size_t id_end = rest.find(' ');
    int id = std::atoi(rest.c_str());
    std::string text = id_end == std::string::npos ? "" : rest.substr(id_end + 1);
    if (!s.active && name != "await") {
        print_line("error " + std::to_string(number) + ": no active dialog");
        return;
    }
    HWND control = s.active ? GetDlgItem(s.active, id) : nullptr;
    bool needs_control = name == "type" || name == "click" || name == "text";
    if (needs_control && !control) {
        print_line("error " + std::to_string(number) + ": no control " + std::to_string(id));
        return;
    }
    if (name == "type") {
        SetDlgItemTextA(s.active, id, code_page_of(unescaped(text)).c_str());
    } else if (name == "click") {
        deliver(s, control, BM_CLICK, 0);
    } else if (name == "command") {
        deliver(s, s.active, WM_COMMAND, WPARAM(id));
    } else if (name == "close") {
        deliver(s, s.active, WM_CLOSE, 0);
    } else if (name == "text") {
        char buffer[1024] = "";
        GetDlgItemTextA(s.active, id, buffer, sizeof buffer);
        print_line("text " + std::to_string(id) + " " + escaped(utf8_of(buffer), false));
    } else if (name == "await") {
        await_window(rest);
    } else {
        print_line("error " + std::to_string(number) + ": unknown command " + name);
    }
}

// Close requests to the active dialog until the program ends.
DWORD close_program(Session& s) {
    for (int k = 0; k < kCloseAttempts; ++k) {
        if (WaitForSingleObject(s.process.hProcess, 0) == WAIT_OBJECT_0) break;
        HWND target = active_dialog(s);
        if (target) PostMessageA(target, WM_CLOSE, 0, 0);
        WaitForSingleObject(s.process.hProcess, kCloseWaitMs);
    }
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(s.process.hProcess, 0) != WAIT_OBJECT_0) {
        print_line("error the program did not end");
        TerminateProcess(s.process.hProcess, 1);
    }
    GetExitCodeProcess(s.process.hProcess, &code);
    return code;
}

bool read_line(std::string& line) {
    line.clear();
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') line += char(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return c != EOF || !line.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: driver <program.exe> <caption> < script\n");
        return 2;
    }
    // Lines end in LF alone, as the headless transcript's do.
    _setmode(_fileno(stdout), _O_BINARY);
    Session s;
    std::string command_line = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, &command_line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &s.process)) {
        print_line("error cannot start " + std::string(argv[1]));
        return 1;
    }
    std::string caption = argv[2];
    HWND main_dialog = wait_for_dialog(caption, s.process.dwProcessId, kWindowWaitMs);
    if (!main_dialog) {
        print_line("error no window \"" + escaped(caption, true) + "\"");
        TerminateProcess(s.process.hProcess, 1);
        return 1;
    }
    s.thread = GetWindowThreadProcessId(main_dialog, nullptr);
    print_line("dialog \"" + escaped(caption, true) + "\"");
    s.seen.push_back(main_dialog);
    s.active = main_dialog;

    std::string line;
    for (int number = 1; read_line(line); ++number)
        if (!line.empty() && line[0] != '#') run_command(s, line, number);

    print_line("exit " + std::to_string(int(close_program(s))));
    return 0;
}
