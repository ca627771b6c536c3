#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/Audio.h"
#include "engine/services/AudioClip.h"
#include "engine/services/AudioSource.h"

namespace engine {
namespace {

// A mono 16-bit PCM WAV of a quiet tone.
std::vector<std::uint8_t> MakeWav(double seconds, int rate = 22050) {
    // The fraction is dropped: 0.05 s at 22050 Hz gives 1102 samples, not 1102.5.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> out;
    // Writes the lowest byte first, as WAV requires: put(0x1234, 2) appends 34 and then 12.
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // Byte by byte: GCC 12 misreads a range insert into the empty vector as an overflow.
    auto tag = [&out](const char* text) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text[i]));
    };
    tag("RIFF");
    // Counts what follows this field: 36 more header bytes and two bytes per sample. For 1102
    // samples that is 36 + 2204 = 2240.
    put(36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, which is the rate times the two bytes of a mono 16-bit frame; the frame
    // size and the bits per sample come next.
    put(static_cast<std::uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // Goes through int16_t because converting a negative double straight to an unsigned type
        // is undefined. The second cast keeps the bits for put.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.1))), 2);
    }
    return out;
}

const std::filesystem::path kOgg = std::filesystem::path(ZC_TEST_DATA_DIR) / "tone.ogg";

// Checks pred every 5 ms and returns true as soon as it holds, or false once the limit has passed.
template <class Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(1500)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(AudioClipTest, LoadsOggAndWavAndRefusesOtherData) {
    // The count runs on across tests, so the check below compares with this starting value: four
    // failed loads, one error each.
    const int errors = Log::Count(LogLevel::Error);
    EXPECT_EQ(AudioClip::LoadBytes({'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', '!', '!', '!'}, "junk"),
              nullptr);
    EXPECT_EQ(AudioClip::LoadBytes({}, "empty"), nullptr);
    EXPECT_EQ(AudioClip::LoadFile("/no/such/file.ogg"), nullptr);
    EXPECT_EQ(AudioClip::LoadFile("/no/such/file.ogg", AudioClip::Mode::Streamed), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 4);

    const auto wav = AudioClip::LoadBytes(MakeWav(0.05), "click");
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->Name(), "click");
    const auto ogg = AudioClip::LoadFile(kOgg);
    ASSERT_NE(ogg, nullptr);
    // Without a given name the clip takes the file's name without its extension; the streamed clip
    // below is given its own.
    EXPECT_EQ(ogg->Name(), "tone");
    const auto stream = AudioClip::LoadFile(kOgg, AudioClip::Mode::Streamed, "menu");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->IsStreamed());
}

// Without a device the source keeps its state and a log of what would have been heard.
TEST(AudioSourceTest, SilentBackEndKeepsStateAndPlayLog) {
    // Init returns false whenever no device is in use, even when silence was asked for, so false
    // is the expected result here.
    ASSERT_TRUE(Audio::Init(true) == false && Audio::IsSilent());
    const auto click = AudioClip::LoadBytes(MakeWav(0.05), "click");
    const auto win = AudioClip::LoadBytes(MakeWav(0.05), "win");
    AudioSource source;
    source.Play();  // no clip: nothing, only a warning
    EXPECT_FALSE(source.IsPlaying());

    source.SetClip(win);
    source.SetVolume(0.5f);
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.SetMute(true);
    // Recorded at 0.25, the source's 0.5 times the shot's 0.5. Mute is noted separately and does
    // not turn the logged volume into 0.
    source.PlayOneShot(click, 0.5f);
    source.SetVolume(7.0f);  // clamped
    source.SetMute(false);
    source.PlayOneShot(click);
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetClip(click);  // a new clip stops the old one
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    // The fields are clip, volume, muted, one-shot and loop. The first Play had no clip and leaves
    // no record, and one-shots are logged as not looping although the source loops.
    const std::vector<AudioSource::PlayRecord> expected = {
        {"win", 0.5f, false, false, true},
        {"click", 0.25f, true, true, false},
        {"click", 1.0f, false, true, false},
        {"click", 1.0f, false, false, true},
    };
    ASSERT_EQ(source.PlayLog().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& got = source.PlayLog()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.clip, expected[i].clip);
        EXPECT_FLOAT_EQ(got.volume, expected[i].volume);
        EXPECT_EQ(got.muted, expected[i].muted);
        EXPECT_EQ(got.oneShot, expected[i].oneShot);
        EXPECT_EQ(got.loop, expected[i].loop);
    }
    Audio::Shutdown();
}

TEST(AudioTest, DeviceThatCannotOpenFallsBackToSilent) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const int warnings = Log::Count(LogLevel::Warning);
    EXPECT_FALSE(Audio::Init(false));
    EXPECT_TRUE(Audio::IsSilent());
    EXPECT_GT(Log::Count(LogLevel::Warning), warnings);
    AudioSource source;
    source.SetClip(AudioClip::LoadFile(kOgg));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlayLog().size(), 1u);
    Audio::Shutdown();
    // An unset variable must be unset again and not left empty, since later tests choose their
    // driver by whether it exists.
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

// A window's start: nothing opens until a sound is asked for after the first frame; a Play asked
// before then starts when the device opens, one stopped meanwhile does not.
TEST(AudioOnDemandTest, DeviceOpensAtTheFirstSoundAfterItIsAllowed) {
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto track = AudioClip::LoadFile(kOgg, AudioClip::Mode::Streamed, "menu");
    const auto tone = AudioClip::LoadFile(kOgg);
    ASSERT_TRUE(track && tone);

    Audio::InitOnDemand();
    AudioSource music, loop, stopped, muted;
    music.SetClip(track);
    music.SetLoop(true);
    loop.SetClip(tone);
    loop.SetLoop(true);
    stopped.SetClip(tone);
    music.Play();
    loop.Play();
    stopped.Play();
    stopped.Stop();
    EXPECT_TRUE(Audio::IsSilent()) << "no device before the first frame";
    EXPECT_TRUE(music.IsPlaying());
    Audio::AllowDevice();
    ASSERT_FALSE(Audio::IsSilent());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(-1), 1) << "the looping tone; the stopped source stays quiet";
    EXPECT_FALSE(stopped.IsPlaying());
    music.Stop();
    loop.Stop();
    EXPECT_FALSE(Mix_PlayingMusic());
    Audio::Shutdown();

    // Allowed with nothing asked: still no device; a muted shot does not open one, a heard one does.
    Audio::InitOnDemand();
    Audio::AllowDevice();
    EXPECT_TRUE(Audio::IsSilent());
    muted.SetMute(true);
    muted.PlayOneShot(tone);
    EXPECT_TRUE(Audio::IsSilent());
    AudioSource shot;
    shot.PlayOneShot(tone);
    EXPECT_FALSE(Audio::IsSilent());
    EXPECT_EQ(Mix_Playing(-1), 1);
    shot.Stop();
    Audio::Shutdown();
}

TEST(AudioOnDemandTest, DeviceThatCannotOpenIsTriedAndLoggedOnce) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto tone = AudioClip::LoadFile(kOgg);
    Audio::InitOnDemand();
    AudioSource source;
    source.SetClip(tone);
    source.Play();
    const int warnings = Log::Count(LogLevel::Warning);
    Audio::AllowDevice();
    EXPECT_GT(Log::Count(LogLevel::Warning), warnings);
    const int afterFirst = Log::Count(LogLevel::Warning);
    source.Play();
    source.PlayOneShot(tone);
    EXPECT_EQ(Log::Count(LogLevel::Warning), afterFirst) << "one attempt, one report";
    EXPECT_TRUE(Audio::IsSilent());
    EXPECT_TRUE(source.IsPlaying()) << "plays on silent";
    EXPECT_EQ(source.PlayLog().size(), 3u);
    Audio::Shutdown();
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

// SDL's dummy driver (set by the test runner) plays in real time without a sound card.
class AudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(Audio::Init(false));
    }
    void TearDown() override { Audio::Shutdown(); }

    // Volumes of the channels that are sounding.
    static std::vector<int> SoundingVolumes() {
        std::vector<int> volumes;
        // An argument of -1 only queries: here it returns the number of channels, and in
        // Mix_Volume the current volume, without changing either.
        for (int i = 0; i < Mix_AllocateChannels(-1); ++i) {
            if (Mix_Playing(i)) volumes.push_back(Mix_Volume(i, -1));
        }
        return volumes;
    }
};

TEST_F(AudioDeviceTest, PlaysEndsLoopsAndStops) {
    AudioSource source;
    source.SetClip(AudioClip::LoadBytes(MakeWav(0.05), "click"));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return !source.IsPlaying(); })) << "a 50 ms clip should end";

    source.SetLoop(true);
    source.Play();
    // Three times the length of the clip, so a sound that did not loop would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(SoundingVolumes().empty());
}

TEST_F(AudioDeviceTest, VolumeAndMuteReachPlayingSoundsIncludingOneShots) {
    const auto loop = AudioClip::LoadFile(kOgg);
    ASSERT_NE(loop, nullptr);
    AudioSource source;
    source.SetClip(loop);
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(loop, 0.5f);
    auto volumes = SoundingVolumes();
    // Sorted because the test does not depend on which channel each sound was given.
    std::sort(volumes.begin(), volumes.end());
    // SDL_mixer's full volume is 128: the loop plays at 0.5 * 128 = 64 and the one-shot at 0.5 *
    // 0.5 * 128 = 32.
    EXPECT_EQ(volumes, (std::vector<int>{32, 64}));

    source.SetMute(true);
    // Muting sets the volume to 0 but both channels go on playing, so unmuting resumes them in
    // place.
    EXPECT_EQ(SoundingVolumes(), (std::vector<int>{0, 0}));
    EXPECT_TRUE(source.IsPlaying());
    source.SetMute(false);
    source.SetVolume(1.0f);
    volumes = SoundingVolumes();
    std::sort(volumes.begin(), volumes.end());
    // The one-shot keeps its own factor of 0.5 when the source changes: 1.0 * 128 = 128 and 1.0 *
    // 0.5 * 128 = 64.
    EXPECT_EQ(volumes, (std::vector<int>{64, 128}));
    source.Stop();
    EXPECT_TRUE(SoundingVolumes().empty());
}

TEST_F(AudioDeviceTest, OneMusicStreamGoesToTheLatestSource) {
    const auto track = AudioClip::LoadFile(kOgg, AudioClip::Mode::Streamed, "menu");
    ASSERT_NE(track, nullptr);
    AudioSource first, second;
    first.SetClip(track);
    first.SetLoop(true);
    first.SetVolume(0.25f);
    first.Play();
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(Mix_PlayingMusic());
    // 0.25 * 128 = 32; streamed clips use the music volume instead of a channel's.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    second.SetClip(track);
    // SDL_mixer has a single music stream, so starting the second source takes it from the first,
    // which then reports that it is not playing.
    second.Play();
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    first.Stop();  // no longer its stream: leaves the music alone
    EXPECT_TRUE(Mix_PlayingMusic());
    second.Stop();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(AudioDeviceTest, ShutdownWithLiveClipsAndSourcesThenInitAgain) {
    const auto clip = AudioClip::LoadFile(kOgg);
    AudioSource source;
    source.SetClip(clip);
    source.SetLoop(true);
    source.Play();
    // The clip and the source outlive the device on purpose: both must stay usable after Shutdown,
    // and the source must stop reporting that it plays.
    Audio::Shutdown();
    EXPECT_FALSE(source.IsPlaying());
    ASSERT_TRUE(Audio::Init(false));
    source.Play();  // decodes again for the new device
    EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
}  // namespace engine
