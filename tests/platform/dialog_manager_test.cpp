// Keys, focus and close requests as the classic dialog manager treats them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/backend.h"
#include "platform/core/dialog_manager.h"
#include "platform/core/resources.h"

namespace {

const char* const script =
    "50 DIALOGEX 0, 0, 100, 100\n"
    "STYLE 0x80C800C0\n"
    "CAPTION \"Keys\"\n"
    "BEGIN\n"
    "  CONTROL \"&Name:\", -1, \"STATIC\", 0x50020000, 0, 0, 10, 8\n"
    "  CONTROL \"\", 11, \"EDIT\", 0x50810080, 0, 10, 10, 8\n"
    "  CONTROL \"\", 12, \"EDIT\", 0x50800080, 0, 20, 10, 8\n"
    "  CONTROL \"&Alpha\", 21, \"BUTTON\", 0x50010000, 0, 30, 10, 8\n"
    "  CONTROL \"&Mars\", 22, \"BUTTON\", 0x50010000, 0, 40, 10, 8\n"
    "  CONTROL \"&Moon\", 23, \"BUTTON\", 0x50010000, 0, 50, 10, 8\n"
    "  CONTROL \"&Off\", 24, \"BUTTON\", 0x58010000, 0, 60, 10, 8\n"
    "  CONTROL \"&&Co\", 25, \"BUTTON\", 0x50010000, 0, 70, 10, 8\n"
    "  CONTROL \"A&&B&c\", 26, \"BUTTON\", 0x50010000, 0, 80, 10, 8\n"
    "END\n"
    "51 DIALOGEX 0, 0, 100, 100\n"
    "STYLE 0x80C000C0\n"
    "CAPTION \"Default\"\n"
    "BEGIN\n"
    "  CONTROL \"\", 11, \"EDIT\", 0x50810080, 0, 10, 10, 8\n"
    "  CONTROL \"Go\", 31, \"BUTTON\", 0x50010001, 0, 30, 10, 8\n"
    "END\n"
    "52 DIALOGEX 0, 0, 100, 100\n"
    "STYLE 0x80C000C0\n"
    "CAPTION \"Disabled default\"\n"
    "BEGIN\n"
    "  CONTROL \"\", 11, \"EDIT\", 0x50810080, 0, 10, 10, 8\n"
    "  CONTROL \"Go\", 31, \"BUTTON\", 0x58010001, 0, 30, 10, 8\n"
    "  CONTROL \"OK\", 1, \"BUTTON\", 0x50010000, 0, 40, 10, 8\n"
    "END\n"
    "53 DIALOGEX 0, 0, 100, 100\n"
    "STYLE 0x80C000C0\n"
    "CAPTION \"Disabled cancel\"\n"
    "BEGIN\n"
    "  CONTROL \"\", 11, \"EDIT\", 0x50810080, 0, 10, 10, 8\n"
    "  CONTROL \"Cancel\", 2, \"BUTTON\", 0x58010000, 0, 30, 10, 8\n"
    "END\n";

std::vector<std::string> events;
bool handle_close = true;

INT_PTR CALLBACK recording_procedure(HWND, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_CLOSE) {
        events.push_back("close");
        return handle_close;
    }
    if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) {
        events.push_back("command " + std::to_string(LOWORD(wparam)));
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wparam) == EN_CHANGE) {
        events.push_back("change " + std::to_string(LOWORD(wparam)));
        return TRUE;
    }
    return FALSE;
}

class DialogKeys : public ::testing::Test {
protected:
    void SetUp() override {
        platform::register_resource_text("keys.rc", script);
        events.clear();
        handle_close = true;
    }
    void TearDown() override {
        for (HWND d : opened) platform::destroy_dialog(d);
    }
    HWND open(int id) {
        HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(id), nullptr, recording_procedure, 0);
        opened.push_back(d);
        return d;
    }
    static int focus_id(HWND d) { return d->focus ? d->focus->id : 0; }
    std::vector<HWND> opened;
};

TEST_F(DialogKeys, EnterEscAndTheDefaultButton) {
    HWND d = open(50);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(focus_id(d), 11);  // the first tab stop
    platform::key(d, platform::Key::enter);
    platform::key(d, platform::Key::escape);
    platform::set_focus(GetDlgItem(d, 22));
    platform::key(d, platform::Key::enter);
    EXPECT_EQ(events, (std::vector<std::string>{"command 1", "command 2", "command 22"}));

    events.clear();
    HWND with_default = open(51);
    platform::key(with_default, platform::Key::enter);
    EXPECT_EQ(events, (std::vector<std::string>{"command 31"}));
}

TEST_F(DialogKeys, TabRunsThroughEnabledTabStopsInTemplateOrder) {
    HWND d = open(50);
    std::vector<int> order;
    for (int k = 0; k < 7; ++k) {
        platform::key(d, platform::Key::tab);
        order.push_back(focus_id(d));
    }
    EXPECT_EQ(order, (std::vector<int>{21, 22, 23, 25, 26, 11, 21}));
    platform::set_focus(GetDlgItem(d, 11));
    platform::key(d, platform::Key::shift_tab);
    EXPECT_EQ(focus_id(d), 26);
    EXPECT_TRUE(events.empty());
}

TEST_F(DialogKeys, AltLetterPressesOrCyclesAmongEquals) {
    HWND d = open(50);
    platform::key(d, platform::Key::alt_letter, 'A');
    EXPECT_EQ(events, (std::vector<std::string>{"command 21"}));
    EXPECT_EQ(focus_id(d), 21);

    events.clear();
    std::vector<int> order;
    for (int k = 0; k < 3; ++k) {
        platform::key(d, platform::Key::alt_letter, 'm');
        order.push_back(focus_id(d));
    }
    EXPECT_EQ(order, (std::vector<int>{22, 23, 22}));  // shared mnemonic: focus only
    platform::key(d, platform::Key::alt_letter, 'n');  // a label's mnemonic
    EXPECT_EQ(focus_id(d), 11);
    platform::key(d, platform::Key::alt_letter, 'o');  // disabled button
    platform::key(d, platform::Key::alt_letter, 'b');  // "&&" is a plain ampersand...
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(focus_id(d), 11);
    platform::key(d, platform::Key::alt_letter, 'c');  // ...so "A&&B&c" has c, "&&Co" none
    EXPECT_EQ(events, (std::vector<std::string>{"command 26"}));
}

// An edit field tells its dialog of every change of its text, typed, set
// or a space key, under its own id; other controls do not.
TEST_F(DialogKeys, EditFieldsReportEachTextChange) {
    HWND d = open(50);
    platform::type_text(GetDlgItem(d, 12), "typed");
    SetDlgItemTextA(d, 11, "set");
    platform::key(d, platform::Key::space);  // the focus is on 12 now
    SetDlgItemTextA(d, 21, "a button");
    EXPECT_EQ(events, (std::vector<std::string>{"change 12", "change 11", "change 12"}));
    char text[20];
    GetDlgItemTextA(d, 12, text, sizeof text);
    EXPECT_STREQ(text, "typed ");
}

TEST_F(DialogKeys, CloseRequestAndItsFallbackToCancel) {
    HWND d = open(50);
    platform::close_request(d);
    handle_close = false;
    platform::close_request(d);
    EXPECT_EQ(events, (std::vector<std::string>{"close", "close", "command 2"}));
}

// Enter with the default button disabled sends nothing, not even IDOK to
// the OK button beside it; an unhandled close request with the Cancel button
// disabled sends nothing until that button is enabled again.
TEST_F(DialogKeys, DisabledDefaultAndCancelButtonsSendNothing) {
    HWND d = open(52);
    ASSERT_EQ(focus_id(d), 11);
    platform::key(d, platform::Key::enter);
    EXPECT_TRUE(events.empty());

    events.clear();
    HWND c = open(53);
    handle_close = false;
    platform::close_request(c);
    EXPECT_EQ(events, (std::vector<std::string>{"close"}));
    EnableWindow(GetDlgItem(c, IDCANCEL), TRUE);
    platform::close_request(c);
    EXPECT_EQ(events, (std::vector<std::string>{"close", "close", "command 2"}));
}

TEST_F(DialogKeys, ADisabledDialogTakesNoInput) {
    HWND d = open(50);
    EnableWindow(d, FALSE);
    platform::key(d, platform::Key::enter);
    platform::close_request(d);
    platform::click(GetDlgItem(d, 21));
    EXPECT_TRUE(events.empty());
}

// Groups as the arrow keys see them: 41-44 from the first control, then a
// label's group with an edit field and a hidden button, then 48 alone.
const char* const groups_script =
    "52 DIALOGEX 0, 0, 100, 100\n"
    "STYLE 0x80C800C0\n"
    "CAPTION \"Groups\"\n"
    "BEGIN\n"
    "  CONTROL \"One\", 41, \"BUTTON\", 0x50010000, 0, 0, 10, 8\n"
    "  CONTROL \"Two\", 42, \"BUTTON\", 0x50010000, 0, 10, 10, 8\n"
    "  CONTROL \"Off\", 43, \"BUTTON\", 0x58010000, 0, 20, 10, 8\n"
    "  CONTROL \"Three\", 44, \"BUTTON\", 0x50010000, 0, 30, 10, 8\n"
    "  CONTROL \"Label\", -1, \"STATIC\", 0x50020000, 0, 40, 10, 8\n"
    "  CONTROL \"\", 45, \"EDIT\", 0x50810080, 0, 50, 10, 8\n"
    "  CONTROL \"Four\", 46, \"BUTTON\", 0x50010000, 0, 60, 10, 8\n"
    "  CONTROL \"Hidden\", 47, \"BUTTON\", 0x40010000, 0, 70, 10, 8\n"
    "  CONTROL \"Five\", 48, \"BUTTON\", 0x50030000, 0, 80, 10, 8\n"
    "END\n";

TEST_F(DialogKeys, ArrowKeysMoveTheFocusWithinItsGroupSkippingWhatCannotTakeIt) {
    platform::register_resource_text("groups.rc", groups_script);
    HWND d = open(52);
    ASSERT_NE(d, nullptr);
    using platform::Key;
    struct Step {
        int from;
        Key key;
        int to;
    };
    const Step steps[] = {
        {41, Key::down, 42},  {42, Key::right, 44},  // past the disabled button
        {44, Key::down, 41},  {41, Key::up, 44},     // wrapping both ways
        {44, Key::left, 42},  {46, Key::down, 45},   // past the hidden one and the label
        {45, Key::up, 45},    {45, Key::right, 45},  // an edit field keeps the arrows
        {48, Key::down, 48},  {48, Key::left, 48},   // a group of one
    };
    for (const Step& s : steps) {
        platform::set_focus(GetDlgItem(d, s.from));
        platform::key(d, s.key);
        EXPECT_EQ(focus_id(d), s.to) << "from " << s.from << " key " << int(s.key);
    }
    EXPECT_TRUE(events.empty());
}

}  // namespace
