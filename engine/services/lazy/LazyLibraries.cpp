// SDL2_mixer and libcurl are opened when first called, not at start: between them they pull some
// fifty shared libraries (decoders, TLS, Kerberos, LDAP...) that a run without sound or requests
// never needs, and loading them costs start-up time and memory. Each function the engine calls is
// defined here under its own name and forwards to the library's, which is opened on the first call;
// when it cannot be opened the call fails the way the library reports a failure.
#define CURL_DISABLE_TYPECHECK
#include <SDL.h>
#include <SDL_mixer.h>
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace {

class Library {
  public:
    Library(const char* file, const char* what) : file_(file), what_(what) {}
    void* Symbol(const char* name) {
        std::call_once(opened_, [this] {
            handle_ = dlopen(file_, RTLD_NOW | RTLD_LOCAL);
            if (!handle_) {
                const char* why = dlerror();
                error_ = engine::Cat(what_, " cannot be loaded (", why ? why : "unknown reason", ")");
                engine::Log::Error(engine::Cat("Libraries: ", error_));
            }
        });
        if (!handle_) {
            SDL_SetError("%s", error_.c_str());
            return nullptr;
        }
        void* symbol = dlsym(handle_, name);
        if (!symbol) engine::Log::Error(engine::Cat("Libraries: ", what_, " has no ", name));
        return symbol;
    }

  private:
    const char* file_;
    const char* what_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string error_;
};

Library& Mixer() {
    static Library lib("libSDL2_mixer-2.0.so.0", "SDL2_mixer");
    return lib;
}
Library& Curl() {
    static Library lib("libcurl.so.4", "libcurl");
    return lib;
}

template <class Fn>
Fn Find(Library& lib, const char* name) {
    return reinterpret_cast<Fn>(lib.Symbol(name));
}

}  // namespace

// The function `name` of `lib` with the declared signature; `failed` is answered when it is missing.
#define ZC_FORWARD(lib, failed, ret, name, params, args)                 \
    extern "C" ret name params {                                        \
        static const auto fn = Find<ret(*) params>(lib(), #name);       \
        if (!fn) return failed;                                         \
        return fn args;                                                 \
    }
#define ZC_FORWARD_VOID(lib, name, params, args)                        \
    extern "C" void name params {                                       \
        static const auto fn = Find<void(*) params>(lib(), #name);      \
        if (fn) fn args;                                                \
    }

ZC_FORWARD(Mixer, 0, int, Mix_Init, (int flags), (flags))
ZC_FORWARD_VOID(Mixer, Mix_Quit, (void), ())
ZC_FORWARD(Mixer, -1, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
           (frequency, format, channels, chunksize))
ZC_FORWARD_VOID(Mixer, Mix_CloseAudio, (void), ())
ZC_FORWARD(Mixer, 0, int, Mix_AllocateChannels, (int numchans), (numchans))
ZC_FORWARD(Mixer, 0, int, Mix_HaltChannel, (int channel), (channel))
ZC_FORWARD(Mixer, 0, int, Mix_HaltMusic, (void), ())
ZC_FORWARD_VOID(Mixer, Mix_Pause, (int channel), (channel))
ZC_FORWARD_VOID(Mixer, Mix_Resume, (int channel), (channel))
ZC_FORWARD_VOID(Mixer, Mix_PauseMusic, (void), ())
ZC_FORWARD_VOID(Mixer, Mix_ResumeMusic, (void), ())
ZC_FORWARD(Mixer, 0, int, Mix_Paused, (int channel), (channel))
ZC_FORWARD(Mixer, 0, int, Mix_PausedMusic, (void), ())
ZC_FORWARD(Mixer, 0, int, Mix_Playing, (int channel), (channel))
ZC_FORWARD(Mixer, 0, int, Mix_PlayingMusic, (void), ())
ZC_FORWARD(Mixer, 0, int, Mix_Volume, (int channel, int volume), (channel, volume))
ZC_FORWARD(Mixer, 0, int, Mix_VolumeMusic, (int volume), (volume))
ZC_FORWARD(Mixer, -1, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
ZC_FORWARD(Mixer, -1, int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops))
ZC_FORWARD(Mixer, nullptr, Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc))
ZC_FORWARD(Mixer, nullptr, Mix_Music*, Mix_LoadMUS, (const char* file), (file))
ZC_FORWARD(Mixer, nullptr, Mix_Music*, Mix_LoadMUS_RW, (SDL_RWops * src, int freesrc), (src, freesrc))
ZC_FORWARD_VOID(Mixer, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
ZC_FORWARD_VOID(Mixer, Mix_FreeMusic, (Mix_Music * music), (music))

ZC_FORWARD(Curl, CURLE_FAILED_INIT, CURLcode, curl_global_init, (long flags), (flags))
ZC_FORWARD(Curl, nullptr, CURLM*, curl_multi_init, (void), ())
ZC_FORWARD(Curl, CURLM_BAD_HANDLE, CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
ZC_FORWARD(Curl, CURLM_BAD_HANDLE, CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy))
ZC_FORWARD(Curl, CURLM_BAD_HANDLE, CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy))
ZC_FORWARD(Curl, CURLM_BAD_HANDLE, CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running))
ZC_FORWARD(Curl, nullptr, CURLMsg*, curl_multi_info_read, (CURLM * multi, int* queued), (multi, queued))
ZC_FORWARD(Curl, "libcurl is not loaded", const char*, curl_multi_strerror, (CURLMcode code), (code))
ZC_FORWARD(Curl, nullptr, CURL*, curl_easy_init, (void), ())
ZC_FORWARD_VOID(Curl, curl_easy_cleanup, (CURL * easy), (easy))
ZC_FORWARD(Curl, "libcurl is not loaded", const char*, curl_easy_strerror, (CURLcode code), (code))
ZC_FORWARD(Curl, nullptr, curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text))
ZC_FORWARD_VOID(Curl, curl_slist_free_all, (curl_slist * list), (list))

// The two variadic calls take exactly one argument after the option, of the type the option's
// number range stands for.
// Their signatures are libcurl's, whose last named parameter is an enum; clang warns that such a
// parameter might be promoted, which an int-sized enum never is on the platforms we build for.
static_assert(sizeof(CURLoption) == sizeof(int) && sizeof(CURLINFO) == sizeof(int),
              "the options are passed unpromoted");
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
extern "C" CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
    using Fn = CURLcode (*)(CURL*, CURLoption, ...);
    static const auto fn = Find<Fn>(Curl(), "curl_easy_setopt");
    if (!fn) return CURLE_FAILED_INIT;
    using AnyFunction = void (*)(void);
    std::va_list args;
    va_start(args, option);
    CURLcode rc;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        rc = fn(easy, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        rc = fn(easy, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        rc = fn(easy, option, va_arg(args, AnyFunction));
    else if (option < CURLOPTTYPE_BLOB)
        rc = fn(easy, option, va_arg(args, curl_off_t));
    else
        rc = fn(easy, option, va_arg(args, void*));
    va_end(args);
    return rc;
}

extern "C" CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
    using Fn = CURLcode (*)(CURL*, CURLINFO, ...);
    static const auto fn = Find<Fn>(Curl(), "curl_easy_getinfo");
    if (!fn) return CURLE_FAILED_INIT;
    std::va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return fn(easy, info, out);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
