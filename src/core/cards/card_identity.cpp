#include "core/cards/card_identity.h"

#include <sodium.h>

namespace tessaline {

CardIdentity MakeCardIdentity() {
    CardIdentity id{};
    do
        randombytes_buf(id.data(), id.size());
    while (!HasIdentity(id));
    return id;
}

std::string IdentityHex(const CardIdentity& id) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(id.size() * 2);
    for (std::uint8_t b : id) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

}  // namespace tessaline
