#include "core/GameServices.h"
#include <string>

#include "UiFixture.h"
#include "content/ErrorScene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace {

bool ValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        if (!engine::utf8::Next(text, i, &cp)) return false;
    }
    return true;
}

using ErrorSceneTest = UiTest;

TEST_F(ErrorSceneTest, OutsideTextShowsAsValidTextInsideTheCard) {
    // A parser's message quoting raw bytes of a damaged resource, and a long path.
    std::string detail = "resource is not a level catalogue: last read: '\"x\": \xff\xfe\xc3' \x01";
    for (int i = 0; i < 40; ++i) detail += " /very/long/path/segment";
    core::GameServices services;
    content::SetErrorMessage(services, "Level data \xc3 missing", detail);
    content::BuildErrorScene(services);
    Frame();

    auto* title = engine::GameObject::Find("ErrorCanvas/Card/Title")->GetComponent<engine::Text>();
    auto* text = engine::GameObject::Find("ErrorCanvas/Card/Detail")->GetComponent<engine::Text>();
    ASSERT_TRUE(title && text);
    EXPECT_TRUE(ValidUtf8(title->text));
    EXPECT_TRUE(ValidUtf8(text->text));
    EXPECT_EQ(text->text.find('\x01'), std::string::npos);
    EXPECT_NE(text->text.find("\xEF\xBF\xBD"), std::string::npos) << "a bad byte shows as the replacement mark";
    // The detail wraps inside its box, with smaller type when needed, and leaves title and button alone.
    EXPECT_LE(text->preferredHeight(), Rt(text->gameObject())->size().y);
    EXPECT_LE(title->preferredWidth(), Rt(title->gameObject())->size().x);
}

}  // namespace
