#include "ShellFixture.h"
#include "engine/core/Input.h"

using core::DialogShow;
using core::DialogType;

// Return and Space press the front dialog's default button once it has settled, and only that one.
TEST_F(ShellTest, ReturnOrSpacePressesTheFrontDialogsDefaultButton) {
    Open(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    int okPresses = 0;
    ASSERT_TRUE(manager->ShowOkDialog("TIPS", "Stacked over the pause menu", [&] { ++okPresses; }, DialogShow::STACK));
    Seconds(0.6);
    ASSERT_EQ(Stack(), (std::vector<DialogType>{DialogType::Ok, DialogType::Pause}));

    for (engine::KeyCode key : {engine::KeyCode::Return, engine::KeyCode::Space}) {
        engine::Input::InjectKeyDown(key);
        Frame();
    }
    EXPECT_EQ(okPresses, 2);
    // The pause menu's Continue below was not pressed: both are still open.
    EXPECT_EQ(Stack(), (std::vector<DialogType>{DialogType::Ok, DialogType::Pause}));

    // Once the message is gone, Return reaches Continue, which closes the pause menu.
    manager->CloseDialog(DialogType::Ok);
    Seconds(0.6);
    engine::Input::InjectKeyDown(engine::KeyCode::Return);
    Frame();
    Seconds(0.6);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(okPresses, 2);
}
