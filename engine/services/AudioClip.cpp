/*
 * Loads OGG and WAV data and turns it into SDL_mixer handles when they are needed. The loaders
 * check the signature, then build a clip that holds either the encoded bytes or, for a streamed
 * file, just its path. Chunk and Music each make the handle for their own mode and keep it.
 * ReleaseDecoded drops the handle but leaves the bytes or path, so the clip can be opened again
 * after the device has been closed and reopened.
 */
#include "engine/services/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/services/AudioBackend.h"
#include "engine/services/Resources.h"

namespace engine {
namespace {

// Checks the size before comparing, so short or empty data is rejected without being read. WAV
// needs 12 bytes, as its second mark is at offset 8; OGG needs 4.
bool LooksLikeAudio(const std::uint8_t* data, std::size_t size) {
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) return true;
    return size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::vector<std::uint8_t>> ReadHead(const std::filesystem::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> head(count);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(count));
    // A file shorter than asked is no error: a 5-byte file gives 5 bytes, which the signature
    // check then judges.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

}  // namespace

AudioClip::AudioClip(Private, std::string name, Mode mode, std::filesystem::path path,
                     std::vector<std::uint8_t> bytes)
    : name_(std::move(name)), mode_(mode), path_(std::move(path)), bytes_(std::move(bytes)) {
    audio_detail::RegisterClip(this);
}

AudioClip::~AudioClip() {
    // Leaves the list before freeing, so Shutdown cannot reach a clip that is being destroyed.
    audio_detail::UnregisterClip(this);
    ReleaseDecoded();
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, Mode mode,
                                               std::string name) {
    if (name.empty()) name = path.stem().string();
    if (mode == Mode::Streamed) {
        // A stream keeps only the path; the file is read while it plays.
        const auto head = ReadHead(path, 12);
        if (!head) {
            Log::Error(Cat("AudioClip: cannot read ", path.string()));
            return nullptr;
        }
        if (!LooksLikeAudio(head->data(), head->size())) {
            Log::Error(Cat("AudioClip: ", path.string(), " is not OGG or WAV"));
            return nullptr;
        }
        return std::make_shared<AudioClip>(Private{}, std::move(name), mode, path,
                                           std::vector<std::uint8_t>{});
    }
    auto bytes = ReadAll(path);
    if (!bytes) {
        Log::Error(Cat("AudioClip: cannot read ", path.string()));
        return nullptr;
    }
    return LoadBytes(std::move(*bytes), std::move(name), mode);
}

std::shared_ptr<AudioClip> AudioClip::LoadBytes(std::vector<std::uint8_t> bytes, std::string name,
                                                Mode mode) {
    if (!LooksLikeAudio(bytes.data(), bytes.size())) {
        Log::Error(Cat("AudioClip: '", name, "' is not OGG or WAV"));
        return nullptr;
    }
    // With a device open, data that passes the signature check but does not decode makes the load
    // fail; while silent the same data still gives a clip.
    auto clip = std::make_shared<AudioClip>(Private{}, std::move(name), mode, std::filesystem::path{},
                                            std::move(bytes));
    // Decode now while a device is open, so the first play costs nothing.
    if (mode == Mode::Decoded && audio_detail::DeviceOpen() && !clip->Chunk()) return nullptr;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view name, Mode mode) {
    if (mode == Mode::Streamed) {
        // A streamed resource is opened by path, so one that resolves to no path gives null.
        const auto path = Resources::ResolvePath(name);
        return path ? LoadFile(*path, mode, std::string(name)) : nullptr;
    }
    auto bytes = Resources::LoadBytes(name);
    return bytes ? LoadBytes(std::move(*bytes), std::string(name), mode) : nullptr;
}

// Decodes on the first call and returns the kept handle afterwards. A failure is remembered, so it
// is tried and logged once; being silent is not a failure, so a later call with a device still
// decodes.
Mix_Chunk* AudioClip::Chunk() {
    if (chunk_ || decodeFailed_ || mode_ != Mode::Decoded || !audio_detail::DeviceOpen()) return chunk_;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    // The 1 makes SDL_mixer close rw, also when loading fails.
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk_) {
        decodeFailed_ = true;
        Log::Error(Cat("AudioClip: cannot decode '", name_, "': ", Mix_GetError()));
    }
    return chunk_;
}

Mix_Music* AudioClip::Music() {
    if (music_ || decodeFailed_ || mode_ != Mode::Streamed || !audio_detail::DeviceOpen()) return music_;
    if (!path_.empty()) {
        music_ = Mix_LoadMUS(path_.c_str());
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()))) {
        music_ = Mix_LoadMUS_RW(rw, 1);  // reads bytes_ while playing; the clip outlives its stream
    }
    if (!music_) {
        decodeFailed_ = true;
        Log::Error(Cat("AudioClip: cannot open the stream '", name_, "': ", Mix_GetError()));
    }
    return music_;
}

void AudioClip::ReleaseDecoded() {
    // Both halt their own playback first (SDL_mixer guarantees it).
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
    // With the handles null a second call frees nothing, as when a clip is destroyed after
    // Shutdown.
    chunk_ = nullptr;
    music_ = nullptr;
    // Gives the next device a fresh try.
    decodeFailed_ = false;
}

}  // namespace engine
