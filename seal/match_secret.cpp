/*
 * Draws a match's key with OpenSSL's RAND_bytes and returns nothing unless that reports success.
 */
#include "seal/match_secret.h"

#include <openssl/rand.h>

namespace zoruka {

std::optional<MatchSecret> DrawMatchSecret() {
    MatchSecret secret;
    if (RAND_bytes(secret.Bytes.data(), static_cast<int>(secret.Bytes.size())) != 1) {
        return std::nullopt;
    }
    return secret;
}

}  // namespace zoruka
