// Card > Open Address: which addresses go to the desktop's web browser, and how.

#include <gtest/gtest.h>

#include "core/browser/address_to_open.h"

namespace tessaline {
namespace {

TEST(AddressToOpen, WebAndMailAddressesOpenOthersNever) {
    const struct {
        const char* address;
        std::optional<std::string> opened;
    } cases[] = {
        {"https://bank.example/login", "https://bank.example/login"},
        {"bank.example/login", "https://bank.example/login"},
        {"localhost:3000", "http://localhost:3000"},
        {"  www.example.org  ", "https://www.example.org"},
        {"HTTP://a.example", "HTTP://a.example"},
        {"ftp://files.example/pub", "ftp://files.example/pub"},
        {"sftp://files.example:22", "sftp://files.example:22"},
        {"mailto:ann@example.org", "mailto:ann@example.org"},
        // Credentials written into an address never travel to the browser.
        {"https://ann:secret@bank.example/", "https://bank.example/"},
        // What the desktop would run, or show from this machine, is not opened.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"/home/me/other.tse", std::nullopt},
        {"./notes.txt", std::nullopt},
        {"~/secrets", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"telnet://router.example", std::nullopt},
        {"data:text/html,<b>x</b>", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressToOpen(c.address), c.opened) << c.address;
}

}  // namespace
}  // namespace tessaline
