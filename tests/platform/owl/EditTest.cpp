/*
 * Types characters into an edit control through WM_CHAR messages and reads back its text, modified
 * flag, selection and lines. Both tests build a parent window, put a new edit in it and only then
 * create the parent, so that the edit has a window before messages reach it.
 */
#include "platform/owl/Edit.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EditFixture {
    TestWindowSystem system;
    TWindow parent{nullptr, "parent"};
    EditFixture() {
        parent.Attr.X = parent.Attr.Y = 0;
        parent.Attr.W = parent.Attr.H = 300;
    }
    void Type(TEdit& edit, const std::string& text) {
        // The cast keeps a character above 127 from being sign-extended into a huge WPARAM where
        // char is signed.
        for (char c : text)
            edit.SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
    }
};

} // namespace

TEST(FrameworkEdit, TheTextLimitCountsTheTerminator) {
    EditFixture f;
    // A remark edit of limit 128 takes 127 characters; this one of 5 takes 4.
    auto* edit = new TEdit(&f.parent, 10, "", 0, 0, 200, 20, 5);
    f.parent.Create();
    f.Type(*edit, "abcdefg");
    EXPECT_EQ(edit->GetText(), "abcd");
    EXPECT_TRUE(edit->IsModified());
    edit->ClearModify();
    EXPECT_FALSE(edit->IsModified());
    edit->Clear();
    EXPECT_EQ(edit->GetText(), "");

    edit->SetReadOnly(true);
    f.Type(*edit, "xy");
    EXPECT_EQ(edit->GetText(), "");
    edit->SetReadOnly(false);
    f.Type(*edit, "xy");
    // The selection from 0 to 1 covers just the "x", so Insert replaces it and leaves the caret
    // behind the "Z", at 1.
    edit->SetSelection(0, 1);
    edit->Insert("Z");
    EXPECT_EQ(edit->GetText(), "Zy");
    EXPECT_EQ(edit->GetCurrentPosition(), 1);
}

TEST(FrameworkEdit, LinesComeOutWithATerminatorOnlyWhenTheyFit) {
    EditFixture f;
    auto* edit = new TEdit(&f.parent, 11, "", 0, 0, 200, 100, 0, true);
    f.parent.Create();
    edit->SetText("one\r\ntwo\r\n\r\nthree");
    EXPECT_EQ(edit->GetNumLines(), 4);
    struct Case {
        int line;
        int size;
        bool ok;
        const char* text;
    };
    const Case cases[] = {
        {0, 16, true, "one"}, {1, 4, true, "two"}, {1, 3, false, ""}, {2, 1, true, ""},
        {3, 16, true, "three"}, {4, 16, false, ""}, {-1, 16, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " into " + std::to_string(c.size));
        char buffer[16] = "untouched";
        EXPECT_EQ(edit->GetLine(buffer, c.size, c.line), c.ok);
        if (c.ok) {
            EXPECT_STREQ(buffer, c.text);
        }
    }
    EXPECT_EQ(edit->GetLineLength(3), 5);
}
