#include "EngineFixture.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/services/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "presentation/SoundManager.h"
#include "presentation/TButton.h"

using namespace engine;
using namespace presentation;
namespace keys = core::PrefKeys;

namespace {
// A clip the silent audio back end accepts: a minimal PCM WAV.
std::shared_ptr<AudioClip> Beep(const std::string& name) {
    std::vector<uint8_t> wav = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                0x40, 0x1f, 0,   0,   0x80, 0x3e, 0, 0, 2,   0,   16,  0,
                                'd',  'a',  't', 'a', 4,    0,    0, 0, 0,   0,   0,   0};
    return AudioClip::LoadBytes(std::move(wav), name);
}

class ToggleTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        core::Prefs::DeleteAll();
        GameObject* audio = CreateObject("Audio");
        sound = audio->AddComponent<SoundManager>();
        sound->buttonClips = {Beep("click")};
        music = audio->AddComponent<MusicManager>();
        music->musicClips = {nullptr, Beep("menu"), Beep("main0"), Beep("main1"), Beep("main2")};
        services.SetAudio(std::make_shared<AudioService>(sound, music));
    }
    void TearDown() override {
        EngineTest::TearDown();
        core::Prefs::DeleteAll();
    }
    template <typename T>
    T* MakeToggle() {
        GameObject* go = CreateObject("Toggle");
        go->AddComponent<Image>();
        go->AddComponent<Button>();
        auto* t = go->AddComponent<T>();
        t->services = &services;
        t->on = Sprite::FromSvg("test/on", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
        t->off =
            Sprite::FromSvg("test/off", "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2'/>");
        Frame();  // first frame: binds the click and reads the switch
        return t;
    }
    static void Click(TButton* t) { t->GetComponent<Button>()->onClick.Raise(); }
    static bool ShowsOn(TButton* t) { return t->GetComponent<Image>()->sprite == t->on; }

    core::GameServices services;
    // Both managers belong to the world, so these pointers are valid only until it is torn down or
    // their object is destroyed.
    SoundManager* sound = nullptr;
    MusicManager* music = nullptr;
};
}  // namespace

TEST_F(ToggleTest, SoundSwitchDefaultsOnAndTheClickIsHeardBeforeItTakesEffect) {
    auto* toggle = MakeToggle<SoundToggle>();
    // The default comes from the missing key: starting a toggle must not write one.
    EXPECT_FALSE(core::Prefs::HasKey(keys::kSoundEnabled));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(ShowsOn(toggle));

    Click(toggle);  // off
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(core::Prefs::GetInt(keys::kSoundEnabled, -1), 0);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(ShowsOn(toggle));
    EXPECT_TRUE(sound->audioSource->Mute());
    EXPECT_TRUE(sound->loopAudioSource->Mute());
    // Stops the test here if nothing was played, because the next line reads the last log entry.
    ASSERT_EQ(sound->audioSource->PlayLog().size(), 1u);
    EXPECT_FALSE(sound->audioSource->PlayLog().back().muted) << "switching off is still heard";

    Click(toggle);  // on
    EXPECT_EQ(core::Prefs::GetInt(keys::kSoundEnabled, -1), 1);
    EXPECT_FALSE(sound->audioSource->Mute());
    ASSERT_EQ(sound->audioSource->PlayLog().size(), 2u);
    EXPECT_TRUE(sound->audioSource->PlayLog().back().muted) << "switching on is not";

    // A fresh toggle reads the stored switch.
    core::Prefs::SetBool(keys::kSoundEnabled, false);
    EXPECT_FALSE(MakeToggle<SoundToggle>()->IsOn());
}

TEST_F(ToggleTest, MusicSwitchStopsTheTrackAndRestartsTheCurrentOne) {
    auto* toggle = MakeToggle<MusicToggle>();
    EXPECT_TRUE(toggle->IsOn());
    music->Play(MusicManager::Type::Main_1);
    // Playing starts through a routine, so the source is checked only after 60 frames.
    Frames(60);  // the fade routine
    ASSERT_TRUE(music->audioSource->IsPlaying());

    Click(toggle);
    EXPECT_FALSE(core::Prefs::GetBool(keys::kMusicEnabled, true));
    EXPECT_FALSE(music->audioSource->IsPlaying()) << "off stops at once";

    Click(toggle);
    Frames(60);
    EXPECT_TRUE(music->audioSource->IsPlaying());
    // Switching off leaves the chosen type in place, which is how switching on knows what to
    // restart.
    EXPECT_EQ(music->currentType, MusicManager::Type::Main_1);
    EXPECT_EQ(music->audioSource->Clip(), music->musicClips[3]);
}

TEST_F(ToggleTest, ButtonsWorkWithoutAudioManagersAndStopCallingOnceGone) {
    // Both managers sit on this object, so the click below finds neither of them.
    Destroy(sound->gameObject());
    Frame();
    auto* toggle = MakeToggle<TButton>();
    Click(toggle);
    EXPECT_FALSE(toggle->IsOn());
    Button* button = toggle->GetComponent<Button>();
    // Removes only the toggle component. The button stays, so its event can still be raised and
    // its listeners counted.
    Destroy(toggle);
    Frame();
    button->onClick.Raise();  // the helper is gone: nothing calls into it
    EXPECT_EQ(button->onClick.Count(), 0u);
}
