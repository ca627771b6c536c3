/*
 * Checks the AES tool in both directions: plaintexts of several lengths are enciphered and read
 * back, one published vector pins the exact bytes, and damaged input or unusable keys must give an
 * empty result. A cipher that is wrong but consistent with itself would pass the round trip, so
 * only the vector ties the output to the standard.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/AESEncryptTool.h"

using core::AESEncrypt::AESEncryptTool;

namespace {
// Turns each pair of hex digits into one byte, so "603d" gives 0x60 and 0x3d. An odd last digit is
// dropped.
std::string Unhex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}
}  // namespace

TEST(Cipher, RoundTripAndPaddingToWholeBlocks) {
    const auto& tool = AESEncryptTool::Instance();
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 32u, 1000u}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> plain(size);
        for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const auto cipher = tool.Encrypt(plain);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), (size / 16 + 1) * 16);  // 16 bytes give 32: a full padding block
        const auto back = tool.Decipher(*cipher);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, plain);
    }
}

// AES-256-CBC vector of NIST SP 800-38A (F.2.5): the first block must match; PKCS#7 adds a second.
TEST(Cipher, MatchesTheStandardVector) {
    const AESEncryptTool tool(Unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
                              Unhex("000102030405060708090a0b0c0d0e0f"));
    const auto cipher = tool.Encrypt(Bytes(Unhex("6bc1bee22e409f96e93d7e117393172a")));
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(std::string(cipher->begin(), cipher->begin() + 16), Unhex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
}

TEST(Cipher, BadInputFailsWithAReason) {
    const auto& tool = AESEncryptTool::Instance();
    const auto cipher = tool.Encrypt(Bytes("{\"data\":\"AB|CD\"}"));
    ASSERT_TRUE(cipher);
    std::string error;

    auto truncated = *cipher;
    // The 16-byte text enciphers to 32 bytes, so the copy now has 31, which is no multiple of 16.
    truncated.pop_back();
    EXPECT_FALSE(tool.Decipher(truncated, &error));
    EXPECT_NE(error.find("blocks"), std::string::npos) << error;
    EXPECT_FALSE(tool.Decipher({}, &error));

    const AESEncryptTool other("0123456789abcdef0123456789abcdef", "fedcba9876543210");
    const auto wrong = other.Decipher(*cipher, &error);
    // A wrong key usually breaks the padding, but by chance it can leave padding that looks valid,
    // so either a failure or a different text passes.
    EXPECT_TRUE(!wrong || *wrong != Bytes("{\"data\":\"AB|CD\"}"));

    const AESEncryptTool badKey("short", "fedcba9876543210");
    EXPECT_FALSE(badKey.Encrypt(Bytes("x"), &error));
    EXPECT_NE(error.find("key"), std::string::npos) << error;
    const AESEncryptTool badIv("0123456789abcdef0123456789abcdef", "iv");
    EXPECT_FALSE(badIv.Decipher(*cipher, &error));
}
