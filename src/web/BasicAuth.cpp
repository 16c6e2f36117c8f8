#include "web/BasicAuth.h"

#include "platform/FileRead.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <sys/stat.h>

#include <array>
#include <vector>

namespace vx30::web {

namespace {

constexpr size_t PasswordFileCap = 4096;

std::array<unsigned char, SHA256_DIGEST_LENGTH> Digest(std::string_view text) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return digest;
}

std::string Base64(std::string_view text) {
    std::vector<unsigned char> out(4 * ((text.size() + 2) / 3) + 1);
    const int length =
        EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(length));
}

} // namespace

BasicCredentials MakeCredentials(std::string_view user, std::string_view password) {
    std::string pair(user);
    pair += ':';
    pair += password;
    return {"Basic " + Base64(pair)};
}

bool Authorized(const BasicCredentials& credentials, std::string_view authorization) {
    // Digests of equal length, compared in constant time: neither the
    // length nor the first differing byte shows in the time taken.
    const auto expected = Digest(credentials.ExpectedHeader);
    const auto given = Digest(authorization);
    return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0 &&
           !credentials.ExpectedHeader.empty();
}

PasswordFileResult ReadPasswordFile(const std::string& path) {
    PasswordFileResult result;
    std::string content;
    const FileReadResult read = ReadWholeFile(path, PasswordFileCap, content);
    if (read.Status == FileReadStatus::Missing) {
        result.Error = "the password file " + path + " does not exist";
        return result;
    }
    if (read.Status != FileReadStatus::Ok) {
        result.Error = "the password file " + path + " cannot be read: " + read.Error;
        return result;
    }
    std::string line = content.substr(0, content.find('\n'));
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == line.size()) {
        result.Error = "the password file " + path +
                       " must hold USER:PASSWORD on its first line, both not empty";
        return result;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)) != 0) {
        result.Warning = "the password file " + path + " can be read by other users (chmod 600 it)";
    }
    result.Credentials = MakeCredentials(line.substr(0, colon), line.substr(colon + 1));
    result.Ok = true;
    return result;
}

} // namespace vx30::web
