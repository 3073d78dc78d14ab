#include "core/merge/card_merge.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/base/secure_wipe.h"
#include "core/cards/card_versions.h"
#include "core/cards/categories.h"
#include "core/cards/text_encoding.h"

namespace tessaline {

namespace {

// Our lists by number: the categories 0..14, then the recycle bin; none for a card that left.
constexpr int kBinList = kCategoryCount;
constexpr int kListCount = kCategoryCount + 1;
constexpr int kNoList = -1;

struct IdentityHash {
    std::size_t operator()(const CardIdentity& id) const {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::memcpy(&high, id.data(), sizeof high);
        std::memcpy(&low, id.data() + sizeof high, sizeof low);
        return static_cast<std::size_t>(high ^ (low * 0x9E3779B97F4A7C15ULL));
    }
};

void Wipe(Card& card) {
    card.ForEachText([](std::string& text) { SecureWipe(text); });
}

void WipeAll(std::vector<Card>& cards) {
    for (Card& card : cards)
        Wipe(card);
    cards.clear();
}

template <typename T>
int Compare(const T& a, const T& b) {
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}

int CompareCustomFields(const std::vector<CustomField>& a, const std::vector<CustomField>& b) {
    const auto key = [](const CustomField& f) { return std::tie(f.name, f.value, f.isProtected); };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (const int c = Compare(key(a[i]), key(b[i])))
            return c;
    }
    return Compare(a.size(), b.size());
}

// A total order over exactly what SameContent compares, so that ties between versions are
// broken the same way whichever copy is merged into which.
int CompareContent(const Card& a, const Card& b) {
    if (const int c = Compare(a.Name(), b.Name()))
        return c;
    if (const int c = Compare(a.Address(), b.Address()))
        return c;
    if (const int c = Compare(a.UserId(), b.UserId()))
        return c;
    if (const int c = Compare(a.Password(), b.Password()))
        return c;
    if (const int c = Compare(a.Note(), b.Note()))
        return c;
    if (const int c = Compare(a.Category(), b.Category()))
        return c;
    if (const int c = Compare(a.Attributes(), b.Attributes()))
        return c;
    if (const int c = Compare(a.ExpiresMs(), b.ExpiresMs()))
        return c;
    if (const int c = Compare(a.Tags(), b.Tags()))
        return c;
    if (const int c = Compare(a.OtpUri(), b.OtpUri()))
        return c;
    return CompareCustomFields(a.CustomFields(), b.CustomFields());
}

// One version of a card is the same as another when it says the same and was made at the
// same moment.
bool SameVersion(const Card& a, const Card& b) {
    return a.ModifiedMs() == b.ModifiedMs() && SameContent(a, b);
}

// Versions in time order; at the same moment, by content.
bool Older(const Card& a, const Card& b) {
    if (a.ModifiedMs() != b.ModifiedMs())
        return a.ModifiedMs() < b.ModifiedMs();
    return CompareContent(a, b) < 0;
}

bool HoldsVersion(const std::vector<Card>& history, const Card& version) {
    return std::any_of(history.begin(), history.end(),
                       [&](const Card& v) { return SameVersion(v, version); });
}

bool SameHistory(const Card& a, const Card& b) {
    return std::equal(a.History().begin(), a.History().end(), b.History().begin(),
                      b.History().end(), SameVersion);
}

// The newest version both cards keep in their histories; null when they share none.
const Card* NewestShared(const Card& a, const Card& b) {
    const Card* best = nullptr;
    for (const Card& v : a.History()) {
        if ((best == nullptr || Older(*best, v)) && HoldsVersion(b.History(), v))
            best = &v;
    }
    return best;
}

// One field of a card changed on both sides: out starts as the newer version; a field only
// the older side changed from the shared version takes the older side's value. True when
// both sides changed the field to different values (the newer one's stays).
template <typename Get, typename Set>
bool MergeField(Card& out, const Card& older, const Card& newer, const Card& base, Get get,
                Set set) {
    const auto& o = get(older);
    const auto& n = get(newer);
    const auto& b = get(base);
    if (o == n || o == b)
        return false;
    if (n == b) {
        set(out, o);
        return false;
    }
    return true;
}

void MergeFields(Card& out, const Card& older, const Card& newer, const Card& base) {
    MergeField(
        out, older, newer, base, [](const Card& c) -> const std::string& { return c.Name(); },
        [](Card& c, const std::string& v) { c.SetName(v); });
    MergeField(
        out, older, newer, base, [](const Card& c) -> const std::string& { return c.Address(); },
        [](Card& c, const std::string& v) { c.SetAddress(v); });
    MergeField(
        out, older, newer, base, [](const Card& c) -> const std::string& { return c.UserId(); },
        [](Card& c, const std::string& v) { c.SetUserId(v); });
    MergeField(
        out, older, newer, base, [](const Card& c) -> const std::string& { return c.Password(); },
        [](Card& c, const std::string& v) { c.SetPassword(v); });
    MergeField(
        out, older, newer, base, [](const Card& c) -> const std::string& { return c.Note(); },
        [](Card& c, const std::string& v) { c.SetNote(v); });
    // The category's name text goes with the category.
    if (older.Category() != newer.Category() && newer.Category() == base.Category()) {
        out.SetCategory(older.Category());
        out.SetCategoryNameText(older.CategoryNameText());
    }
    MergeField(
        out, older, newer, base, [](const Card& c) { return c.Attributes(); },
        [](Card& c, std::uint8_t v) { c.SetAttributes(v); });
    MergeField(
        out, older, newer, base,
        [](const Card& c) -> const std::optional<std::int64_t>& { return c.ExpiresMs(); },
        [](Card& c, const std::optional<std::int64_t>& v) { c.SetExpiresMs(v); });
    MergeField(
        out, older, newer, base,
        [](const Card& c) -> const std::vector<std::string>& { return c.Tags(); },
        [](Card& c, const std::vector<std::string>& v) { c.SetTags(v); });
    MergeField(
        out, older, newer, base, [](const Card& c) -> const std::string& { return c.OtpUri(); },
        [](Card& c, const std::string& v) { c.SetOtpUri(v); });
    MergeField(
        out, older, newer, base,
        [](const Card& c) -> const std::vector<CustomField>& { return c.CustomFields(); },
        [](Card& c, const std::vector<CustomField>& v) { c.SetCustomFields(v); });
}

// Whether two cards say the same apart from their names.
bool SameExceptName(const Card& a, const Card& b) {
    return a.Address() == b.Address() && a.UserId() == b.UserId() && a.Password() == b.Password() &&
           a.Note() == b.Note() && a.Category() == b.Category() &&
           a.Attributes() == b.Attributes() && a.ExpiresMs() == b.ExpiresMs() &&
           a.Tags() == b.Tags() && a.OtpUri() == b.OtpUri() && a.CustomFields() == b.CustomFields();
}

// What matches cards without identities: category, name and user ID, hashed so that no
// copy of the user ID is kept; candidates are compared in full.
std::size_t KeyOf(std::uint8_t category, std::string_view name, std::string_view userId) {
    const std::hash<std::string_view> hash;
    std::size_t h = category;
    h = h * 0x100000001B3ULL ^ hash(name);
    h = h * 0x100000001B3ULL ^ hash(userId);
    return h;
}

std::size_t KeyOf(const Card& card) {
    return KeyOf(card.Category(), card.Name(), card.UserId());
}

class Merger {
public:
    Merger(CardCollection& ours, const CardCollection& theirs, const std::string& theirName,
           std::int64_t nowMs)
        : ours_(ours), theirs_(theirs), theirName_(theirName), nowMs_(nowMs) {}

    MergeReport Run() {
        UniteTombstones();
        IndexOurs();
        for (int code = 0; code < kCategoryCount; ++code) {
            for (const Card* card : theirs_.List(code))
                Take(*card, code);
        }
        for (const Card* card : theirs_.RecycleBin())
            Take(*card, kBinList);
        DeleteTombstoned();
        Unlist();
        return report_;
    }

private:
    struct Place {
        Card* card = nullptr;
        int list = kNoList;
    };

    void UniteTombstones() {
        std::vector<Tombstone> united;
        united.reserve(ours_.Tombstones().size() + theirs_.Tombstones().size());
        std::unordered_map<CardIdentity, std::size_t, IdentityHash> at;
        const CardCollection& ours = ours_;
        for (const std::vector<Tombstone>* side : {&ours.Tombstones(), &theirs_.Tombstones()}) {
            for (const Tombstone& t : *side) {
                if (nowMs_ - t.deletedMs > kTombstoneKeepMs)
                    continue;
                auto [it, added] = at.try_emplace(t.identity, united.size());
                if (added)
                    united.push_back(t);
                else
                    united[it->second].deletedMs =
                        std::max(united[it->second].deletedMs, t.deletedMs);
            }
        }
        for (const Tombstone& t : united)
            graves_[t.identity] = t.deletedMs;
        if (united != ours_.Tombstones()) {
            ours_.Tombstones() = std::move(united);
            report_.otherChanges = true;
        }
    }

    // When a card of this identity was deleted for good; 0 when it was not.
    std::int64_t GraveOf(const CardIdentity& id) const {
        // No grave is older than any card, even one whose time is unknown (before 1970).
        auto it = graves_.find(id);
        return it == graves_.end() ? std::numeric_limits<std::int64_t>::min() : it->second;
    }

    void IndexOurs() {
        for (int list = 0; list < kListCount; ++list) {
            for (Card* card : OurList(list)) {
                if (HasIdentity(card->Identity()))
                    byIdentity_.try_emplace(card->Identity(), Place{card, list});
                else
                    anyWithoutIdentity_ = true;
            }
        }
    }

    CategoryList& OurList(int list) {
        return list == kBinList ? ours_.RecycleBin() : ours_.List(list);
    }

    // Cards of ours by category, name and user ID, made the first time a card without an
    // identity needs them.
    const std::vector<Place>* OursWithKey(std::size_t key) {
        if (!byKeyMade_) {
            byKeyMade_ = true;
            for (int list = 0; list < kListCount; ++list) {
                for (Card* card : OurList(list))
                    byKey_[KeyOf(*card)].push_back(Place{card, list});
            }
        }
        auto it = byKey_.find(key);
        return it == byKey_.end() ? nullptr : &it->second;
    }

    void Take(const Card& theirs, int theirList) {
        const CardIdentity& id = theirs.Identity();
        if (!HasIdentity(id)) {
            TakeWithoutIdentity(theirs, theirList);
            return;
        }
        auto it = byIdentity_.find(id);
        if (it != byIdentity_.end()) {
            if (it->second.list != kNoList)
                MergePair(it->second, theirs, theirList);
            return;
        }
        if (GraveOf(id) > theirs.ModifiedMs())
            return;
        if (anyWithoutIdentity_ && MatchOursWithoutIdentity(theirs, theirList))
            return;
        Card* added = Add(theirs, theirList);
        byIdentity_.try_emplace(id, Place{added, ListOfAdded(*added, theirList)});
        ++report_.added;
    }

    // A card of theirs with an identity that ours has under no identity: an equal card of
    // ours takes its identity and versions; a different one keeps both.
    bool MatchOursWithoutIdentity(const Card& theirs, int theirList) {
        const std::vector<Place>* candidates = OursWithKey(KeyOf(theirs));
        if (candidates == nullptr)
            return false;
        bool any = false;
        for (const Place& candidate : *candidates) {
            Card* card = candidate.card;
            if (HasIdentity(card->Identity()))
                continue;
            any = true;
            if (SameContent(*card, theirs)) {
                card->SetIdentity(theirs.Identity());
                Place& place = byIdentity_[theirs.Identity()];
                place = candidate;
                MergePair(place, theirs, theirList);
                report_.otherChanges = true;
                return true;
            }
        }
        if (!any)
            return false;
        KeepTwice(theirs, theirList);
        return true;
    }

    void TakeWithoutIdentity(const Card& theirs, int theirList) {
        const std::vector<Place>* same = OursWithKey(KeyOf(theirs));
        if (same != nullptr) {
            for (const Place& place : *same) {
                if (SameContent(*place.card, theirs))
                    return;
            }
        }
        // Kept twice by an earlier merge: ours has it under the longer name.
        std::string longer = NameFromThem(theirs.Name());
        const std::vector<Place>* renamed =
            OursWithKey(KeyOf(theirs.Category(), longer, theirs.UserId()));
        SecureWipe(longer);
        if (renamed != nullptr) {
            for (const Place& place : *renamed) {
                if (SameExceptName(*place.card, theirs))
                    return;
            }
        }
        if (same != nullptr) {
            KeepTwice(theirs, theirList);
            return;
        }
        Add(theirs, theirList);
        ++report_.added;
    }

    // theirs, added beside a card of ours it differs from, named " (from NAME)". A card with
    // an identity keeps it, with the version as it came in its history, so that the next
    // merge with the same file finds it again.
    void KeepTwice(const Card& theirs, int theirList) {
        Card* added = Add(theirs, theirList);
        std::string oldName = added->Name();
        added->SetName(NameFromThem(oldName));
        SecureWipe(oldName);
        if (HasIdentity(added->Identity())) {
            AddToHistory(*added, theirs, ours_.HistorySize());
            added->SetModifiedMs(theirs.ModifiedMs() + 1);
            byIdentity_.try_emplace(added->Identity(),
                                    Place{added, ListOfAdded(*added, theirList)});
        }
        ++report_.keptTwice;
    }

    std::string NameFromThem(const std::string& name) const {
        std::u32string text = DecodeStoredBytes(name);
        std::u32string from = DecodeStoredBytes(" (from " + theirName_ + ")");
        text += from;
        std::string stored = EncodeTypedText(text);
        std::fill(text.begin(), text.end(), U'\0');
        return stored;
    }

    static int ListOfAdded(const Card& card, int theirList) {
        return theirList == kBinList ? kBinList : card.Category();
    }

    // A copy of their card at the end of its list of ours.
    Card* Add(const Card& theirs, int theirList) {
        Card copy = theirs;
        TrimHistory(copy, ours_.HistorySize());
        copy.SetListPosition(0);
        if (theirList != kBinList)
            copy.SetRecycledMs(0);
        else if (copy.RecycledMs() <= 0)
            copy.SetRecycledMs(std::max<std::int64_t>(copy.ModifiedMs(), 1));
        if (copy.Category() >= kCategoryCount)
            copy.SetCategory(kMiscellaneous);
        Card* card = ours_.Adopt(std::move(copy));
        Wipe(copy);
        OurList(ListOfAdded(*card, theirList)).AddCard(card);
        return card;
    }

    // A card both have.
    void MergePair(Place& place, const Card& theirs, int theirList) {
        Card& ours = *place.card;
        if (GraveOf(ours.Identity()) > std::max(ours.ModifiedMs(), theirs.ModifiedMs())) {
            Delete(place);
            ++report_.deleted;
            return;
        }
        const bool ourBin = place.list == kBinList;
        const bool theirBin = theirList == kBinList;
        const std::int64_t ourRecycled = ours.RecycledMs();
        const std::int64_t ourTime = ourBin ? ourRecycled : ours.ModifiedMs();
        const std::int64_t theirTime = theirBin ? theirs.RecycledMs() : theirs.ModifiedMs();

        enum class Took { Nothing, Ours, Theirs, Both } took = Took::Nothing;
        std::vector<Card> moved;
        Card merged;
        bool replace = false;
        if (SameVersion(ours, theirs)) {
            took = Took::Nothing;
        } else if (SameContent(ours, theirs)) {
            // Said the same at different moments: the later moment stands.
            if (ours.ModifiedMs() < theirs.ModifiedMs()) {
                merged = VersionOf(theirs);
                replace = true;
            }
        } else if (HoldsVersion(ours.History(), theirs)) {
            took = Took::Ours;
        } else if (HoldsVersion(theirs.History(), ours)) {
            took = Took::Theirs;
            merged = VersionOf(theirs);
            replace = true;
        } else {
            took = Took::Both;
            const bool theirsNewer = Older(ours, theirs);
            const Card& newer = theirsNewer ? theirs : ours;
            const Card& older = theirsNewer ? ours : theirs;
            merged = VersionOf(newer);
            if (const Card* base = NewestShared(ours, theirs))
                MergeFields(merged, older, newer, *base);
            if (SameContent(merged, newer)) {
                moved.push_back(VersionOf(older));
            } else {
                // A version neither side had: both sides' versions are kept.
                merged.SetModifiedMs(newer.ModifiedMs() + 1);
                moved.push_back(VersionOf(ours));
                moved.push_back(VersionOf(theirs));
            }
            report_.versionsToHistory += static_cast<int>(moved.size());
            replace = true;
        }

        if (replace || !moved.empty() || !SameHistory(ours, theirs)) {
            std::vector<Card> history = UnitedHistory(ours, theirs, moved, replace ? merged : ours);
            const bool historyChanged =
                !std::equal(history.begin(), history.end(), ours.History().begin(),
                            ours.History().end(), SameVersion);
            if (historyChanged)
                report_.otherChanges = true;
            if (replace) {
                merged.SetIdentity(ours.Identity());
                merged.SetCreatedMs(EarlierCreation(ours, theirs));
                merged.SetRecordId(ours.RecordId() != 0 ? ours.RecordId() : theirs.RecordId());
                merged.SetSyncByte(ours.SyncByte());
                merged.SetListPosition(ours.ListPosition());
                merged.SetHistory(std::move(history));
                Wipe(ours);
                ours = std::move(merged);
                report_.otherChanges = true;
            } else {
                std::vector<Card> old = std::move(ours.MutableHistory());
                WipeAll(old);
                ours.SetHistory(std::move(history));
            }
        }
        Wipe(merged);
        WipeAll(moved);

        // In the recycle bin or not: the later of the two sides' moments.
        bool inBin = ourBin;
        std::int64_t binMs = ourBin ? ourRecycled : 0;
        if (ourBin == theirBin) {
            if (ourBin)
                binMs = std::max(ourRecycled, theirs.RecycledMs());
        } else {
            // The same moment: in the bin, where nothing is lost and Restore brings it back.
            inBin = ourTime == theirTime ? true : (ourTime > theirTime ? ourBin : theirBin);
            binMs = !inBin ? 0 : (ourBin ? ourRecycled : theirs.RecycledMs());
        }
        if (binMs != ours.RecycledMs()) {
            ours.SetRecycledMs(binMs);
            report_.otherChanges = true;
        }
        if (ours.Category() >= kCategoryCount)
            ours.SetCategory(kMiscellaneous);
        const int target = inBin ? kBinList : ours.Category();
        const bool toBin = target == kBinList && place.list != kBinList;
        const bool fromBin = target != kBinList && place.list == kBinList;
        MoveTo(place, target);

        if (toBin)
            ++report_.deleted;
        else if (took == Took::Both)
            ++report_.mergedFieldByField;
        else if (took == Took::Theirs || (fromBin && theirList != kBinList))
            ++report_.updated;
    }

    static std::int64_t EarlierCreation(const Card& a, const Card& b) {
        if (a.CreatedMs() == 0 || b.CreatedMs() == 0)
            return std::max(a.CreatedMs(), b.CreatedMs());
        return std::min(a.CreatedMs(), b.CreatedMs());
    }

    // Both histories and the versions moved there, oldest first, each once, without the
    // current version, the newest kept up to the history size.
    std::vector<Card> UnitedHistory(Card& ours, const Card& theirs, std::vector<Card>& moved,
                                    const Card& current) {
        std::vector<Card> all;
        all.reserve(ours.History().size() + theirs.History().size() + moved.size());
        for (const Card& v : ours.History())
            all.push_back(v);
        for (const Card& v : theirs.History())
            all.push_back(v);
        for (Card& v : moved)
            all.push_back(std::move(v));
        std::stable_sort(all.begin(), all.end(), Older);
        std::vector<Card> kept;
        kept.reserve(all.size());
        for (Card& v : all) {
            if ((!kept.empty() && SameVersion(kept.back(), v)) || SameVersion(v, current)) {
                Wipe(v);
                continue;
            }
            kept.push_back(std::move(v));
        }
        WipeAll(all);
        const std::size_t keep = static_cast<std::size_t>(std::max(ours_.HistorySize(), 0));
        if (kept.size() > keep) {
            const auto drop = kept.begin() + static_cast<std::ptrdiff_t>(kept.size() - keep);
            for (auto it = kept.begin(); it != drop; ++it)
                Wipe(*it);
            kept.erase(kept.begin(), drop);
        }
        return kept;
    }

    // Moves a card of ours to the end of another list; it leaves its own when the merge ends.
    void MoveTo(Place& place, int target) {
        if (place.list == target)
            return;
        Card* card = place.card;
        leaving_[static_cast<std::size_t>(place.list)].insert(card);
        if (target == kBinList)
            unsearched_.insert(card);
        // Back to a list it was leaving: it never left.
        if (leaving_[static_cast<std::size_t>(target)].erase(card) == 0)
            OurList(target).AddCard(card);
        place.list = target;
        report_.otherChanges = true;
    }

    void Delete(Place& place) {
        leaving_[static_cast<std::size_t>(place.list)].insert(place.card);
        unsearched_.insert(place.card);
        place.list = kNoList;
        LeaveForGood(ours_, *place.card);
        report_.otherChanges = true;
    }

    // Cards of ours their copy no longer has, deleted for good there after they last changed.
    void DeleteTombstoned() {
        if (graves_.empty())
            return;
        for (int list = 0; list < kListCount; ++list) {
            const std::vector<Card*> cards(OurList(list).begin(), OurList(list).end());
            for (Card* card : cards) {
                if (!HasIdentity(card->Identity()))
                    continue;
                auto it = byIdentity_.find(card->Identity());
                if (it == byIdentity_.end() || it->second.card != card || it->second.list != list)
                    continue;
                if (GraveOf(card->Identity()) > card->ModifiedMs()) {
                    Delete(it->second);
                    ++report_.deleted;
                }
            }
        }
    }

    void Unlist() {
        for (int list = 0; list < kListCount; ++list) {
            const auto& gone = leaving_[static_cast<std::size_t>(list)];
            if (!gone.empty())
                OurList(list).RemoveWhere([&](const Card* c) { return gone.contains(c); });
        }
        if (!unsearched_.empty()) {
            ours_.SearchResults().RemoveWhere(
                [&](const Card* c) { return unsearched_.contains(c); });
        }
    }

    CardCollection& ours_;
    const CardCollection& theirs_;
    const std::string& theirName_;
    std::int64_t nowMs_;
    MergeReport report_;
    std::unordered_map<CardIdentity, std::int64_t, IdentityHash> graves_;
    std::unordered_map<CardIdentity, Place, IdentityHash> byIdentity_;
    bool anyWithoutIdentity_ = false;
    bool byKeyMade_ = false;
    std::unordered_map<std::size_t, std::vector<Place>> byKey_;
    std::array<std::unordered_set<const Card*>, kListCount> leaving_;
    std::unordered_set<const Card*> unsearched_;
};

}  // namespace

bool MergeReport::ChangedAnything() const {
    return CardsThatCame() > 0 || keptTwice > 0 || versionsToHistory > 0 || otherChanges;
}

int MergeReport::CardsThatCame() const {
    return added + updated + mergedFieldByField + deleted;
}

MergeReport MergeInto(CardCollection& ours, const CardCollection& theirs,
                      const std::string& theirName, std::int64_t nowMs) {
    if (&ours == &theirs)
        return {};
    return Merger(ours, theirs, theirName, nowMs).Run();
}

std::string DescribeMergeReport(const MergeReport& report) {
    if (!report.ChangedAnything())
        return "Nothing to merge.";
    std::vector<std::pair<int, std::string>> parts;
    if (report.added)
        parts.emplace_back(report.added, "added");
    if (report.updated)
        parts.emplace_back(report.updated, "updated from the other file");
    if (report.mergedFieldByField) {
        std::string merged = "merged field by field";
        if (report.versionsToHistory) {
            merged += " (" + std::to_string(report.versionsToHistory) +
                      (report.versionsToHistory == 1 ? " version" : " versions") +
                      " moved to history)";
        }
        parts.emplace_back(report.mergedFieldByField, std::move(merged));
    }
    if (report.deleted)
        parts.emplace_back(report.deleted, "deleted");
    if (report.keptTwice)
        parts.emplace_back(report.keptTwice, "kept twice (they differ)");
    if (parts.empty())
        return "No card changed; deleted cards and earlier versions brought up to date.";
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(parts[i].first);
        if (i == 0)
            text += parts[i].first == 1 ? " card" : " cards";
        text += ' ';
        text += parts[i].second;
    }
    return text + ".";
}

}  // namespace tessaline
