// The address Load Web Page sends for a card.

#include <gtest/gtest.h>

#include <ostream>

#include "core/browser/card_address.h"
#include "core/cards/card.h"
#include "support/card_fixtures.h"
#include "support/case_names.h"

namespace tessaline {
namespace {

using testing::CardFields;
using testing::MakeCard;

constexpr std::uint8_t kAuto = Card::kAutomaticAccessBit;

struct AddressCase {
    const char* what;
    int category;
    std::uint8_t attributes;
    const char* address;
    const char* user;
    const char* password;
    const char* expected;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.what;
}

class ComposeCardAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ComposeCardAddressTest, GivesTheAddressToSend) {
    const AddressCase& c = GetParam();
    Card card = MakeCard(CardFields{.code = c.category,
                                    .address = c.address,
                                    .user = c.user,
                                    .password = c.password,
                                    .attributes = c.attributes});
    EXPECT_EQ(ComposeCardAddress(card), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cards, ComposeCardAddressTest,
    ::testing::Values(
        AddressCase{"no automatic access", 0, 0, "http://a.example/x", "u", "p",
                    "http://a.example/x"},
        AddressCase{"new window alone adds nothing", 0, Card::kNewBrowserWindowBit,
                    "http://a.example/", "u", "p", "http://a.example/"},
        AddressCase{"WWW Forms never gets credentials", 1, kAuto, "http://a.example/login", "u",
                    "p", "http://a.example/login"},
        AddressCase{"http", 0, kAuto, "http://a.example/x?y=1", "joe", "pw",
                    "http://joe:pw@a.example/x?y=1"},
        AddressCase{"ftp", 2, kAuto, "ftp://files.example/pub", "joe", "pw",
                    "ftp://joe:pw@files.example/pub"},
        AddressCase{"telnet", 5, kAuto, "telnet://host.example", "joe", "pw",
                    "telnet://joe:pw@host.example"},
        AddressCase{"https keeps its scheme", 0, kAuto, "https://bank.example/", "joe", "pw",
                    "https://joe:pw@bank.example/"},
        AddressCase{"upper-case scheme is still a scheme", 0, kAuto, "HTTP://a.example/", "joe",
                    "pw", "HTTP://joe:pw@a.example/"},
        AddressCase{"h without a scheme gets http:// and keeps every character", 0, kAuto,
                    "hotmail.example", "joe", "pw", "http://joe:pw@hotmail.example"},
        AddressCase{"f without a scheme gets ftp://", 2, kAuto, "ftp.example", "joe", "pw",
                    "ftp://joe:pw@ftp.example"},
        AddressCase{"t without a scheme gets telnet://", 5, kAuto, "t.example", "joe", "pw",
                    "telnet://joe:pw@t.example"},
        AddressCase{"short address starting with h", 0, kAuto, "h", "joe", "pw", "http://joe:pw@h"},
        // Without a scheme, credentials in front would be read as the scheme ("joe:")
        // and could hand the password to whatever program handles "joe" addresses.
        AddressCase{"capital H without a scheme gets http://", 0, kAuto, "Hotmail.example", "joe",
                    "pw", "http://joe:pw@Hotmail.example"},
        AddressCase{"other first character gets http://", 0, kAuto, "www.bank.example", "joe", "pw",
                    "http://joe:pw@www.bank.example"},
        AddressCase{"a digit first gets http://", 0, kAuto, "10.0.0.1/admin", "joe", "pw",
                    "http://joe:pw@10.0.0.1/admin"},
        AddressCase{"a user ID that looks like a scheme stays the user ID", 0, kAuto,
                    "mail.example", "mailto", "pw", "http://mailto:pw@mail.example"},
        AddressCase{"empty credentials still give : and @", 0, kAuto, "http://a.example/", "", "",
                    "http://:@a.example/"},
        AddressCase{"empty address", 0, kAuto, "", "joe", "pw", "http://joe:pw@"}),
    testing::CaseName<AddressCase>);

// Get Web Page takes the address without its user info, for every scheme, and leaves
// everything else of it alone.
TEST(StripUserInfo, RemovesOnlyTheUserInfo) {
    struct Case {
        const char* address;
        const char* expected;
    };
    const Case cases[] = {
        {"http://joe:pw@a.example/x", "http://a.example/x"},
        {"https://joe%40home:p%3Aw@bank.example:8443/", "https://bank.example:8443/"},
        {"ftp://joe:pw@files.example", "ftp://files.example"},
        {"telnet://joe@host.example", "telnet://host.example"},
        {"HTTP://:@a.example/", "HTTP://a.example/"},
        {"chrome-extension://u:p@abc/page", "chrome-extension://abc/page"},
        {"//joe:pw@a.example/x", "//a.example/x"},
        {"http://a@b@c.example/", "http://c.example/"},
        // An "@" after the host is the path's, query's or fragment's own.
        {"http://a.example/users/@joe", "http://a.example/users/@joe"},
        {"http://a.example?who=joe@home", "http://a.example?who=joe@home"},
        {"http://a.example#joe@home", "http://a.example#joe@home"},
        {"http://joe:pw@a.example?x=@", "http://a.example?x=@"},
        // No authority, no user info.
        {"mailto:joe@example.com", "mailto:joe@example.com"},
        {"about:blank", "about:blank"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripUserInfo(c.address), c.expected) << c.address;
}

// Whatever the credentials hold, the host the browser goes to stays the card's.
TEST(ComposeCardAddress, CredentialsCannotChangeTheHost) {
    struct Case {
        const char* user;
        const char* password;
        const char* expected;
    };
    const Case cases[] = {
        {"me@evil.example", "p", "http://me%40evil.example:p@bank.example/"},
        {"a:b", "c", "http://a%3Ab:c@bank.example/"},
        {"u", "x@evil.example/", "http://u:x%40evil.example%2F@bank.example/"},
        {"u", "p#frag", "http://u:p%23frag@bank.example/"},
        {"u", "100%", "http://u:100%25@bank.example/"},
        {"u", "p?q", "http://u:p%3Fq@bank.example/"},
        {"John Smith", "two words", "http://John%20Smith:two%20words@bank.example/"},
        {"j\xC3\xBCrgen", "\xE9t\xE9", "http://j%C3%BCrgen:%E9t%E9@bank.example/"},
        {"a-b.c_d~e", "Z9", "http://a-b.c_d~e:Z9@bank.example/"},
    };
    for (const Case& c : cases) {
        Card card = MakeCard(CardFields{.code = 4,
                                        .address = "http://bank.example/",
                                        .user = c.user,
                                        .password = c.password,
                                        .attributes = kAuto});
        const std::string composed = ComposeCardAddress(card);
        EXPECT_EQ(composed, c.expected) << c.user << " / " << c.password;
        // Exactly one "@" (the one we put there), and it comes right before the host.
        EXPECT_EQ(composed.find('@'), composed.rfind('@')) << composed;
        EXPECT_EQ(composed.substr(composed.find('@')), "@bank.example/") << composed;
    }
}

// What the automation browser is given: an address without a scheme gets the scheme its
// host gets (http for this computer and addresses by number, https for names), and one
// that names a scheme is left alone; "host:port" is no scheme.
TEST(WebAddressToOpen, AnAddressWithoutSchemeGetsTheSchemeOfItsHost) {
    const std::pair<const char*, const char*> cases[] = {
        {"www.example.org/login", "https://www.example.org/login"},
        {"bank.example", "https://bank.example"},
        {"bank.example:8443/x?y#z", "https://bank.example:8443/x?y#z"},
        {"ftp.example.org", "https://ftp.example.org"},
        {"telnet.example.org/", "https://telnet.example.org/"},
        {"b\xC3\xBC"
         "cher.example/",
         "https://b\xC3\xBC"
         "cher.example/"},
        {"127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
        {"10.0.0.1", "http://10.0.0.1"},
        {"[::1]:8080/", "http://[::1]:8080/"},
        {"localhost:3000", "http://localhost:3000"},
        {"LocalHost/login", "http://LocalHost/login"},
        {"app.localhost:8080/", "http://app.localhost:8080/"},
        {"localhost:", "http://localhost:"},
        {"//bank.example/x", "https://bank.example/x"},
        {"http://bank.example/", "http://bank.example/"},
        {"HTTPS://bank.example/", "HTTPS://bank.example/"},
        {"about:blank", "about:blank"},
        {"mailto:joe@example.org", "mailto:joe@example.org"},
        {"chrome://newtab/", "chrome://newtab/"},
        {"my bank", "https://my bank"},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(WebAddressToOpen(address), expected) << address;
}

}  // namespace
}  // namespace tessaline
