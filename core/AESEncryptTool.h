#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core::AESEncrypt {

// The resource cipher's key and IV. Build settings (ZC_CRYPT_KEY, ZC_CRYPT_IV), so the encryptor
// and the game can never disagree on them.
struct AESEncryptKeys {
    static constexpr std::string_view kCryptKey = ZC_CRYPT_KEY;
    static constexpr std::string_view kCryptIV = ZC_CRYPT_IV;
    static_assert(kCryptKey.size() == 32, "ZC_CRYPT_KEY must be 32 characters");
    static_assert(kCryptIV.size() == 16, "ZC_CRYPT_IV must be 16 characters");
};

// AES in CBC mode with PKCS#7 padding over whole buffers; the key size picks AES-128/192/256.
// Every call builds its own cipher context, so one tool may be used from several threads.
class AESEncryptTool {
  public:
    using Bytes = std::vector<std::uint8_t>;

    // The process-wide tool with the configured key and IV, created on first use.
    static AESEncryptTool& Instance();

    // A tool with the configured pair (Init); the other form takes any pair, for tools and tests.
    AESEncryptTool();
    AESEncryptTool(std::string_view key, std::string_view iv);

    // Takes the key and IV bytes from AESEncryptKeys.
    void Init();

    // Answers nothing, with a one-line reason in `error`, when the key or IV has a bad size or the
    // cipher fails; Decipher also fails on a length that is not whole blocks and on bad padding
    // (which is what a wrong key or a damaged resource usually looks like).
    std::optional<Bytes> Encrypt(std::span<const std::uint8_t> content, std::string* error = nullptr) const;
    // `spare`: room reserved after the plain bytes, so a caller can pad them without a copy.
    std::optional<Bytes> Decipher(std::span<const std::uint8_t> content, std::string* error = nullptr,
                                  std::size_t spare = 0) const;

  private:
    std::optional<Bytes> Run(bool encrypt, std::span<const std::uint8_t> content, std::string* error,
                             std::size_t spare = 0) const;

    Bytes _keyBytes;
    Bytes _ivBytes;
};

}  // namespace core::AESEncrypt
