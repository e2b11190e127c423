// The attribute text of an object tree's node: one "Label : value" line per attribute with a
// value, the picture key taken from the first attribute 87 with a text, and the text grown as it
// is built (its length is not the object's printed length).
#include "src/zev/ObjInfo.h"

#include "tests/src/zev/FakeInfoObject.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

TEST(ObjInfo, AttributeTextHasALinePerValueAndTakesTheFirstPictureKey) {
    FakeInfoObject object(185, "Lighthouse", "x"); // a printed length far below the text's
    object.Attr(80, "Name", "Sharps Point Light");
    object.Attr(59, "Colour", "white\nred");
    object.Attr(73, "Height", "");    // no value: no line, nor its label
    object.Attr(99, "", "unlabelled"); // no label: no " : "
    object.Attr(87, "Picture", "ignored").Text("SHARPS");
    object.Attr(87, "Picture", "second key").Text("OTHER"); // a key is set once; the rest are lines
    object.Attr(78, "Information", std::string(300, 'i'));
    TObjInfo node("Lighthouse");
    node.SetAttributeText(object);
    ASSERT_TRUE(node.Text());
    EXPECT_EQ(*node.Text(), "Name : Sharps Point Light\r\n"
                            "Colour : white\nred\r\n"
                            "unlabelled\r\n"
                            "Picture : SHARPS\r\n"
                            "Picture : second key\r\n"
                            "Information : " +
                                std::string(300, 'i') + "\r\n");
    EXPECT_EQ(node.PictureKey(), "SHARPS");
}

TEST(ObjInfo, AttributeTextEdgeCases) {
    struct Case {
        const char* name;
        std::function<void(FakeInfoObject&)> build;
        const char* description;
        std::optional<std::string> text;
        std::optional<std::string> key;
    } cases[] = {
        {"no attributes", [](FakeInfoObject&) {}, "x", std::nullopt, std::nullopt},
        {"no printed description", [](FakeInfoObject& o) { o.Attr(80, "Name", "N"); }, "", std::nullopt,
         std::nullopt},
        {"picture attribute without a text",
         [](FakeInfoObject& o) {
             o.Attr(87, "Picture", "shown?").NullText();
             o.Attr(87, "Picture", "").Text("LATER");
         },
         "x", "Picture : LATER\r\n", "LATER"},
        {"an empty picture text is no key", [](FakeInfoObject& o) { o.Attr(87, "Picture", "").Text(""); }, "x", "",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInfoObject object(176, "Wreck", c.description);
        c.build(object);
        TObjInfo node("Wreck");
        node.SetAttributeText(object);
        EXPECT_EQ(node.Text(), c.text);
        EXPECT_EQ(node.PictureKey(), c.key);
    }
}

} // namespace
