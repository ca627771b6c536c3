#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// A sound (OGG or WAV). Decoded clips are short effects decoded into memory (at load when a device
// is open, else on first use); streamed clips are long tracks read while they play and take the
// one music stream. The encoded data is checked at load in every mode, so a clip that loads
// headless also loads with a device (barring a decoder failure, which is logged).
class AudioClip {
  public:
    enum class Mode { Decoded, Streamed };

    // Nothing (logged) for an unreadable file or data that is not OGG or WAV. The name defaults to
    // the file's stem.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path, Mode mode = Mode::Decoded,
                                               std::string name = {});
    static std::shared_ptr<AudioClip> LoadBytes(std::vector<std::uint8_t> bytes, std::string name,
                                                Mode mode = Mode::Decoded);
    // A packaged resource by name (see Resources); the name is the resource name.
    static std::shared_ptr<AudioClip> LoadResource(std::string_view name, Mode mode = Mode::Decoded);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& Name() const { return name_; }
    bool IsStreamed() const { return mode_ == Mode::Streamed; }

    // Back end handles, decoded or opened on demand; null while silent or when decoding failed.
    Mix_Chunk* Chunk();
    _Mix_Music* Music();
    // Frees the decoded chunk or the opened stream (the back end's shutdown).
    void ReleaseDecoded();

  private:
    struct Private {};

  public:
    AudioClip(Private, std::string name, Mode mode, std::filesystem::path path,
              std::vector<std::uint8_t> bytes);

  private:
    std::string name_;
    Mode mode_;
    std::filesystem::path path_;       // streamed from a file
    std::vector<std::uint8_t> bytes_;  // the encoded data otherwise
    Mix_Chunk* chunk_ = nullptr;
    _Mix_Music* music_ = nullptr;
    bool decodeFailed_ = false;
};

}  // namespace engine
