#include "core/AESEncryptTool.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

#include "engine/core/Log.h"

namespace core::AESEncrypt {
namespace {

AESEncryptTool::Bytes ToBytes(std::string_view text) {
    return AESEncryptTool::Bytes(text.begin(), text.end());
}

// A null result marks an unsupported key length, which Run reports as an error.
const EVP_CIPHER* CipherFor(std::size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

bool Fail(std::string* error, std::string_view what) {
    if (error) {
        std::string message(what);
        // OpenSSL keeps a per-thread queue of reasons; report the first and leave the queue empty.
        if (const unsigned long code = ERR_get_error()) {
            char reason[256];
            ERR_error_string_n(code, reason, sizeof reason);
            message += engine::Cat(" (", reason, ")");
        }
        *error = std::move(message);
    }
    // Done even when the caller wants no text, so a leftover reason cannot turn up in a later
    // report.
    ERR_clear_error();
    return false;
}

// Lets unique_ptr free the context on every way out of Run, the error returns included.
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

}  // namespace

AESEncryptTool& AESEncryptTool::Instance() {
    static AESEncryptTool tool;
    return tool;
}

AESEncryptTool::AESEncryptTool() {
    Init();
}

// Sizes are not checked here: a bad pair shows up as an error from the first Encrypt or Decipher.
AESEncryptTool::AESEncryptTool(std::string_view key, std::string_view iv)
    : _keyBytes(ToBytes(key)), _ivBytes(ToBytes(iv)) {}

void AESEncryptTool::Init() {
    _keyBytes = ToBytes(AESEncryptKeys::kCryptKey);
    _ivBytes = ToBytes(AESEncryptKeys::kCryptIV);
}

std::optional<AESEncryptTool::Bytes> AESEncryptTool::Encrypt(std::span<const std::uint8_t> content,
                                                             std::string* error) const {
    return Run(true, content, error);
}

std::optional<AESEncryptTool::Bytes> AESEncryptTool::Decipher(std::span<const std::uint8_t> content,
                                                              std::string* error, std::size_t spare) const {
    return Run(false, content, error, spare);
}

std::optional<AESEncryptTool::Bytes> AESEncryptTool::Run(bool encrypt, std::span<const std::uint8_t> content,
                                                         std::string* error, std::size_t spare) const {
    const EVP_CIPHER* cipher = CipherFor(_keyBytes.size());
    if (!cipher) {
        Fail(error, engine::Cat("cipher key of ", _keyBytes.size(), " bytes (need 16, 24 or 32)"));
        return std::nullopt;
    }
    if (_ivBytes.size() != 16) {
        Fail(error, engine::Cat("cipher IV of ", _ivBytes.size(), " bytes (need 16)"));
        return std::nullopt;
    }
    constexpr std::size_t kBlock = 16;
    // Padding makes even empty plain data one full block, so empty input cannot be enciphered
    // data.
    if (!encrypt && (content.empty() || content.size() % kBlock != 0)) {
        Fail(error,
             engine::Cat("enciphered data of ", content.size(), " bytes is not a whole number of blocks"));
        return std::nullopt;
    }
    // EVP takes lengths as int; the block of headroom keeps the output size within int as well.
    if (content.size() > static_cast<std::size_t>(INT32_MAX) - kBlock) {
        Fail(error, engine::Cat("data of ", content.size(), " bytes is too large for the cipher"));
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, _keyBytes.data(), _ivBytes.data(),
                                  encrypt ? 1 : 0) != 1) {
        Fail(error, "cannot set up the cipher");
        return std::nullopt;
    }
    Bytes out;
    // Reserving first gives one allocation for the data, a padding block and the spare room; the
    // shrink at the end keeps that capacity.
    out.reserve(content.size() + kBlock + spare);
    out.resize(content.size() + kBlock);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, content.data(), static_cast<int>(content.size())) !=
        1) {
        Fail(error, encrypt ? "enciphering failed" : "deciphering failed");
        return std::nullopt;
    }
    int last = 0;
    // Handles what Update held back, so its output goes right after Update's. Enciphering 20 bytes
    // gives 16 from Update and 16 here; deciphering those 32 gives 16 and then 4.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        Fail(error, encrypt ? "enciphering failed"
                            : "deciphering failed: bad padding (wrong key or IV, or damaged data)");
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

}  // namespace core::AESEncrypt
