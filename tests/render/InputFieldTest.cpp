/*
 * Checks how a text field takes typing, editing keys and text set from code, and what it reports
 * back. The fixture builds one field with a label and a placeholder, and records onValueChanged
 * and onEndEdit in two lists. Type and Key inject input and then run a frame, so the effect can be
 * checked as soon as they return. Typed text reaches the field only while it has focus, from a tap
 * or ActivateInputField.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {
using namespace engine;

class InputFieldTest : public UiTest {
  protected:
    InputField* field = nullptr;
    // GoogleTest makes a new fixture object for each test, so both lists start empty.
    std::vector<std::string> changes, ends;
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* canvas = MakeCanvas();
        RectTransform* rt = Node(canvas, "Field", 360, 640, 400, 60);
        rt->gameObject()->AddComponent<Image>();
        field = rt->gameObject()->AddComponent<InputField>();
        Text* text = Node(rt, "Text", 200, 30, 380, 50)->gameObject()->AddComponent<Text>();
        Text* hint = Node(rt, "Hint", 200, 30, 380, 50)->gameObject()->AddComponent<Text>();
        hint->text = "Your name";
        field->textComponent = text;
        field->placeholder = hint;
        field->onValueChanged.Add([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Add([this](const std::string& s) { ends.push_back(s); });
        Frame();
    }
    void Type(const std::string& s) {
        Input::InjectText(s);
        Frame();
    }
    void Key(KeyCode k) {
        Input::InjectKeyDown(k);
        Frame();
    }
};

// Focus alone leaves the placeholder showing; it goes once there is text. The single entry in
// changes means that the unfocused typing raised no event and that three letters injected together
// raised one.
TEST_F(InputFieldTest, TypingNeedsFocusAndShowsInTheLabel) {
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    Tap(360, 640);
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(field->placeholder->enabled());
    Type("Zoe");
    EXPECT_EQ(field->text(), "Zoe");
    EXPECT_EQ(field->textComponent->text, "Zoe");
    EXPECT_FALSE(field->placeholder->enabled());
    EXPECT_EQ(changes, std::vector<std::string>{"Zoe"});
    Tap(360, 100);  // elsewhere: focus lost, the edit ends
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Zoe"});
}

TEST_F(InputFieldTest, LimitCountsCharactersAndBackspaceRemovesWholeOnes) {
    field->characterLimit = 5;
    field->ActivateInputField();
    Type("h\xC3\xA9llo w\xC3\xB6rld");  // "héllo wörld"
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    // The caret stands after the fifth character; three steps left put it after the second, the é.
    Key(KeyCode::Left);
    Key(KeyCode::Left);
    Key(KeyCode::Left);
    Key(KeyCode::Backspace);  // removes the two-byte é, not half of it
    EXPECT_EQ(field->text(), "hllo");
    Key(KeyCode::End);
    field->characterLimit = 6;
    // The four characters of hllo leave room for two under the limit of 6, so the question mark is
    // dropped.
    Type("!\xF0\x9F\x99\x82?");  // a four-byte character counts as one; then the limit
    EXPECT_EQ(field->text(), "hllo!\xF0\x9F\x99\x82");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"hllo!\xF0\x9F\x99\x82"});
}

TEST_F(InputFieldTest, ContentTypeFiltersTypedAndSetText) {
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    };
    // The e-mail case loses the space, the tab and the second @; the integer case keeps a minus
    // only at the front.
    const Case cases[] = {
        {InputField::ContentType::EmailAddress, "a b@c@d.e\t", "ab@cd.e"},
        {InputField::ContentType::IntegerNumber, "-12-3x4", "-1234"},
        {InputField::ContentType::Alphanumeric, "R2-D2 \xC3\xA9", "R2D2"},
        {InputField::ContentType::Standard, "ok\x01\xFF!", "ok!"},  // control and malformed bytes dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->contentType = c.type;
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.kept);
    }
}

// `expect text` in scripts: a field answers its text (not its placeholder), a button its label.
TEST_F(InputFieldTest, ScriptsReadWhatAnObjectShows) {
    // An empty field reads as an empty string though its hint has text; an object with no text at
    // all gives nullopt instead.
    EXPECT_EQ(ScriptRunner::ReadText(field->gameObject()), "");
    field->SetText("Max");
    EXPECT_EQ(ScriptRunner::ReadText(field->gameObject()), "Max");
    RectTransform* button = Node(field->transform()->parent(), "Button", 360, 900, 200, 80);
    Node(button, "Label", 100, 40, 180, 60)->gameObject()->AddComponent<Text>()->text = "Play";
    EXPECT_EQ(ScriptRunner::ReadText(button->gameObject()), "Play");
    EXPECT_EQ(ScriptRunner::ReadText(Node(button, "Bare", 0, 0, 10, 10)->gameObject()), std::nullopt);
}

}  // namespace
