#include "server/Security.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace server {
namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0x0f];
    }
    return out;
}

void Random(unsigned char* out, std::size_t size) {
    // The kernel's generator itself: OpenSSL's takes a process-wide write lock at every call, on
    // which all request threads queue. No fallback: a token from a weak source would be guessable.
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::getrandom(out + got, size - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the system random source failed");
        got += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string NewToken() {
    unsigned char bytes[32];
    Random(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string HashToken(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return Hex(digest, size);
}

bool SameHash(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads a.size() bytes from both, so the lengths are compared first. Two empty
    // hashes do not match.
    return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string NewInviteCode() {
    static_assert(kInviteAlphabet.size() == 32, "five bits per character, no bias");
    unsigned char bytes[8];
    Random(bytes, sizeof bytes);
    std::string code;
    // The mask keeps the low five bits, and 256 is a multiple of 32, so each character is equally
    // likely: byte 0x47 gives index 7, 'H'.
    for (const unsigned char b : bytes) code += kInviteAlphabet[b & 31];
    return code;
}

}  // namespace server
