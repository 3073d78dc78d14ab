#include "core/views/card_list_model.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/base/secure_wipe.h"
#include "core/cards/card.h"
#include "core/cards/card_collection.h"
#include "core/cards/card_walk.h"
#include "core/cards/text_encoding.h"
#include "core/platform/profile.h"
#include "core/prefs/date_format.h"
#include "core/prefs/settings.h"
#include "core/views/card_history_rows.h"

namespace tessaline {

const std::array<int, kCategoryCount> kSelectorOrder{
    kWwwSites,      kWwwForms,     kFtpServers,    kNewsgroups,        kLoginAccounts,
    kEmailAccounts, kBankAccounts, kOnlineBanking, kCreditCards,       kAtmPinCards,
    kPersonalData,  kSoftwareKeys, kSerialNumbers, kMembershipNumbers, kMiscellaneous};

namespace {

constexpr std::array<unsigned char, 256> MakeLowerTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int i = 'A'; i <= 'Z'; ++i)
        t[i] = static_cast<unsigned char>(i + 32);
    // Windows-1252 capitals.
    for (int i = 0xC0; i <= 0xDE; ++i)
        if (i != 0xD7)
            t[i] = static_cast<unsigned char>(i + 32);
    t[0x8A] = 0x9A;
    t[0x8C] = 0x9C;
    t[0x8E] = 0x9E;
    t[0x9F] = 0xFF;
    return t;
}
constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

// A card and its sort key (its text in lower case, a view into one shared buffer).
struct Keyed {
    std::string_view key;
    Card* card;
};

// The bucket of a key at depth: 0 when the key ends there (a shorter key comes first), else
// 1 + the byte.
std::size_t BucketAt(const Keyed& k, std::size_t depth) {
    return depth < k.key.size() ? 1 + static_cast<unsigned char>(k.key[depth]) : 0;
}

// Orders keyed[0, n) by key from depth on, equal keys keeping their order (string_view
// compares its chars as unsigned bytes, as CompareNoCase does). A radix sort: each byte
// position is one pass over the keys, so 100,000 cards take about ten times what 10,000
// take, where comparing sorts take more and more as the list grows. Small groups, and
// keys that share a long beginning, are left to a comparing sort.
void SortKeyed(Keyed* keyed, Keyed* spare, std::size_t n, std::size_t depth, bool descending) {
    constexpr std::size_t kSmallGroup = 48;
    constexpr std::size_t kDeepest = 64;
    if (n < 2)
        return;
    if (n < kSmallGroup || depth >= kDeepest) {
        std::stable_sort(keyed, keyed + n, [depth, descending](const Keyed& a, const Keyed& b) {
            const std::string_view x = a.key.substr(std::min(depth, a.key.size()));
            const std::string_view y = b.key.substr(std::min(depth, b.key.size()));
            return descending ? y < x : x < y;
        });
        return;
    }
    constexpr std::size_t kBuckets = 257;
    std::array<std::size_t, kBuckets> count{};
    for (std::size_t i = 0; i < n; ++i)
        ++count[BucketAt(keyed[i], depth)];
    // Where each bucket starts, in the order the buckets go.
    std::array<std::size_t, kBuckets> start{};
    std::size_t at = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        const std::size_t bucket = descending ? kBuckets - 1 - b : b;
        start[bucket] = at;
        at += count[bucket];
    }
    std::array<std::size_t, kBuckets> next = start;
    for (std::size_t i = 0; i < n; ++i)
        spare[next[BucketAt(keyed[i], depth)]++] = keyed[i];
    std::copy(spare, spare + n, keyed);
    // Keys that ended here are equal; every other bucket is ordered by the next byte.
    for (std::size_t bucket = 1; bucket < kBuckets; ++bucket) {
        if (count[bucket] > 1)
            SortKeyed(keyed + start[bucket], spare, count[bucket], depth + 1, descending);
    }
}

// Orders rows by one text of each card as CompareNoCase orders texts. Each card's key is
// made once (not at every comparison); rows with equal keys keep their order.
template <typename Text>
void SortByTextKeys(std::vector<Card*>& rows, bool descending, Text text) {
    // The cards lie all over the heap: both walks over them ask for the cards ahead early.
    std::size_t total = 0;
    VisitCardsFetchingAhead(rows, [&](const Card& card) {
        total += text(card).size();
        return true;
    });
    // All keys in one buffer that never grows, so the views into it stay valid (and no
    // copy of a password column's keys is left behind by a move).
    std::string keys(total, '\0');
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    std::size_t at = 0;
    VisitCardsFetchingAhead(rows, [&](Card& card) {
        const std::string& t = text(card);
        for (std::size_t i = 0; i < t.size(); ++i)
            keys[at + i] = static_cast<char>(kLower[static_cast<unsigned char>(t[i])]);
        keyed.push_back(Keyed{std::string_view(keys).substr(at, t.size()), &card});
        at += t.size();
        return true;
    });
    std::vector<Keyed> spare(keyed.size());
    SortKeyed(keyed.data(), spare.data(), keyed.size(), 0, descending);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].card;
    SecureWipe(keys);  // the password column's keys are passwords
}

// The category lists a text lists, in order; nothing when it names no list.
std::vector<const CategoryList*> ListsOfText(const CardCollection& cards, std::string_view text) {
    std::vector<const CategoryList*> lists;
    if (text == kShowAll) {
        for (int code : kSelectorOrder)
            lists.push_back(&cards.List(code));
    } else if (text == kSearchResults) {
        lists.push_back(&cards.SearchResults());
    } else if (text == kRecycleBin) {
        lists.push_back(&cards.RecycleBin());
    } else if (int code = CategoryCodeOfName(text); code >= 0) {
        lists.push_back(&cards.List(code));
    }
    return lists;
}

}  // namespace

std::vector<std::string> CategorySelectorEntries() {
    std::vector<std::string> entries;
    for (int code : kSelectorOrder)
        entries.push_back(CategoryDisplayName(code));
    entries.emplace_back(kRecycleBin);
    entries.emplace_back(kShowAll);
    return entries;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = kLower[static_cast<unsigned char>(a[i])];
        const int y = kLower[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::vector<Card*> ListCategoryText(const CardCollection& cards, std::string_view text) {
    std::vector<Card*> rows;
    const std::vector<const CategoryList*> lists = ListsOfText(cards, text);
    std::size_t total = 0;
    for (const CategoryList* list : lists)
        total += static_cast<std::size_t>(list->Count());
    rows.reserve(total);
    for (const CategoryList* list : lists) {
        for (int i = 0; i < list->Count(); ++i) {
            Card* card = list->CardAt(i);
            card->SetListPosition(i);
            rows.push_back(card);
        }
    }
    // One sort after filling: ordering row by row would cost a sort per card.
    SortByTextKeys(rows, false, [](const Card& card) -> const std::string& { return card.Name(); });
    return rows;
}

std::optional<int> CountOfCategoryText(const CardCollection& cards, std::string_view text) {
    const std::vector<const CategoryList*> lists = ListsOfText(cards, text);
    if (lists.empty())
        return std::nullopt;
    int count = 0;
    for (const CategoryList* list : lists)
        count += list->Count();
    return count;
}

bool ShowsCategoryColumn(std::string_view text) {
    return text == kShowAll || text == kSearchResults || text == kRecycleBin;
}

std::string ChooseCategoryText(const std::optional<std::string>& hint, const IProfile& profile) {
    if (hint)
        return *hint;
    std::string last = prefs::LastSelectedCategory.Get(profile);
    if (!last.empty() && last != kSearchResults)
        return last;
    return CategoryDisplayName(kWwwSites);
}

std::string ShortenNote(const std::string& note) {
    constexpr std::size_t kShown = 25;
    std::string out;
    if (IsUtf8WithNonAscii(note)) {
        // Count characters, never cutting one in two.
        std::size_t chars = 0, cut = note.size();
        for (std::size_t i = 0; i < note.size(); ++i) {
            if ((static_cast<unsigned char>(note[i]) & 0xC0) == 0x80)
                continue;
            if (chars == kShown)
                cut = i;
            ++chars;
        }
        out = chars <= kShown ? note : note.substr(0, cut) + "...";
    } else {
        out = note.size() <= kShown ? note : note.substr(0, kShown) + "...";
    }
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

std::string MaskPassword(const std::string& password, bool showAlways) {
    if (showAlways)
        return password;
    return password.empty() ? std::string() : std::string("****");
}

std::string CellText(const Card& card, int column, const IProfile& profile) {
    switch (column) {
        case kColumnName:
            return card.Name();
        case kColumnUserId:
            return card.UserId();
        case kColumnPassword:
            return MaskPassword(card.Password(), prefs::ShowPasswordAlways.IsOn(profile));
        case kColumnNote:
            return ShortenNote(card.Note());
        case kColumnModified:
            return FormatCardDate(card.ModificationTime(), profile);
        case kColumnAddress:
            return card.Address();
        case kColumnCategory:
            return CategoryDisplayName(card.Category());
        default:
            return {};
    }
}

std::string RecycledCellText(const Card& card, int column, const IProfile& profile) {
    if (column == kColumnModified)
        return LocalTimeText(card.RecycledMs());
    return CellText(card, column, profile);
}

namespace {
bool g_sortDescending = true;
}

bool SortDescending() {
    return g_sortDescending;
}
void SetSortDescending(bool descending) {
    g_sortDescending = descending;
}

namespace {
const std::string& TextOfColumn(const Card& c, int column) {
    switch (column) {
        case kColumnUserId:
            return c.UserId();
        case kColumnPassword:
            return c.Password();
        case kColumnNote:
            return c.Note();
        default:
            return c.Name();
    }
}
}  // namespace

int CompareCardsForColumn(int column, bool descending, const Card& a, const Card& b) {
    switch (column) {
        case kColumnName:
        case kColumnUserId:
        case kColumnPassword:
        case kColumnNote:
            return descending ? CompareNoCase(TextOfColumn(b, column), TextOfColumn(a, column))
                              : CompareNoCase(TextOfColumn(a, column), TextOfColumn(b, column));
        case kColumnModified:
            if (descending)
                return a.ModificationTime() < b.ModificationTime() ? 1 : -1;
            return a.ModificationTime() > b.ModificationTime() ? 1 : -1;
        default:
            return 0;
    }
}

void SortRowsByColumn(std::vector<Card*>& rows, int column, bool recycled) {
    g_sortDescending = !g_sortDescending;
    SortRows(rows, column, g_sortDescending, recycled);
}

void SortRows(std::vector<Card*>& rows, int column, bool descending, bool recycled) {
    if (column < kColumnName || column > kColumnNote) {
        if (column != kColumnModified)
            return;  // every pair compares equal: order stays
        // The recycle bin's date column shows when each card went there.
        auto time = [recycled](const Card* c) {
            return recycled ? c->RecycledMs() : static_cast<std::int64_t>(c->ModificationTime());
        };
        // Equal dates answer -1 both ways, which is no order at all; ties keep their place.
        std::stable_sort(rows.begin(), rows.end(),
                         [descending, &time](const Card* a, const Card* b) {
                             return descending ? time(a) > time(b) : time(a) < time(b);
                         });
        return;
    }
    SortByTextKeys(rows, descending, [column](const Card& card) -> const std::string& {
        return TextOfColumn(card, column);
    });
}

}  // namespace tessaline
