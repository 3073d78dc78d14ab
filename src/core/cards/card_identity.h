#pragma once
// Making and writing card identities.

#include <string>

#include "core/cards/card.h"

namespace tessaline {

// 16 bytes from the system's secure random source; never all zero.
CardIdentity MakeCardIdentity();
// The identity as 32 lower-case hexadecimal digits.
std::string IdentityHex(const CardIdentity& id);

}  // namespace tessaline
