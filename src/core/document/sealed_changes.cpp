#include "core/document/sealed_changes.h"

#include <algorithm>
#include <limits>

#include "core/base/message_texts.h"
#include "core/base/secure_wipe.h"
#include "core/cards/categories.h"
#include "core/file/byte_io.h"
#include "core/file/locked_memory.h"
#include "core/file/sealed_payload.h"

namespace tessaline {

namespace {

// Shown while the key is derived.
constexpr const char* kLocking = "Locking the file...";
constexpr const char* kUnlocking = "Unlocking the file...";

constexpr std::uint8_t kDraftEditing = 1;
constexpr std::uint8_t kDraftNewWindow = 2;
constexpr std::uint8_t kDraftAutoAccess = 4;
constexpr std::uint8_t kDraftExpires = 8;
// The list index of the deleted cards, after the fifteen categories.
constexpr int kDeletedList = kCategoryCount;
// A draft with five empty texts and no optional fields: its flags, list, place, five sizes,
// the one-time-password text's size and the counts of tags and custom fields.
constexpr std::size_t kEmptyDraftSize = 1 + 4 + 4 + 5 * 4 + 4 + 4 + 4;

const CategoryList* ListAt(const CardCollection& cards, int list) {
    if (list == kDeletedList)
        return &cards.DeletedList();
    if (list < 0 || list >= kCategoryCount)
        return nullptr;
    return &cards.List(list);
}

void PutText(LockedBytes& out, const std::string& text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

bool ReadU32(ByteCursor& in, std::uint32_t& v) {
    if (in.Remaining() < 4)
        return false;
    v = GetU32(in.Here());
    return in.Skip(4);
}

bool ReadText(ByteCursor& in, std::string& text) {
    std::uint32_t size = 0;
    return ReadU32(in, size) && in.ReadText(size, text);
}

std::size_t DraftSize(const CardDraft& d) {
    std::size_t size = kEmptyDraftSize + d.name.size() + d.address.size() + d.userId.size() +
                       d.password.size() + d.note.size() + d.otpUri.size();
    if (d.expiresMs)
        size += 8;
    for (const std::string& tag : d.tags)
        size += 4 + tag.size();
    for (const CustomField& field : d.customFields)
        size += 4 + field.name.size() + 4 + field.value.size() + 1;
    return size;
}

void PutI64(LockedBytes& out, std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    PutU32(out, static_cast<std::uint32_t>(u));
    PutU32(out, static_cast<std::uint32_t>(u >> 32));
}

bool ReadI64(ByteCursor& in, std::int64_t& v) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (!ReadU32(in, low) || !ReadU32(in, high))
        return false;
    v = static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
    return true;
}

// A count of items that each take at least minSize bytes: never more than what is left.
bool ReadCount(ByteCursor& in, std::size_t minSize, std::uint32_t& count) {
    return ReadU32(in, count) && count <= in.Remaining() / minSize;
}

void AppendDraft(LockedBytes& out, const CardDraft& d) {
    std::uint8_t flags = 0;
    if (d.editing)
        flags |= kDraftEditing;
    if (d.newBrowserWindow)
        flags |= kDraftNewWindow;
    if (d.automaticAccess)
        flags |= kDraftAutoAccess;
    if (d.expiresMs)
        flags |= kDraftExpires;
    out.push_back(flags);
    const CardPlace place = d.editing.value_or(CardPlace{});
    PutU32(out, static_cast<std::uint32_t>(place.list));
    PutU32(out, static_cast<std::uint32_t>(place.position));
    for (const std::string* text : {&d.name, &d.address, &d.userId, &d.password, &d.note})
        PutText(out, *text);
    if (d.expiresMs)
        PutI64(out, *d.expiresMs);
    PutText(out, d.otpUri);
    PutU32(out, static_cast<std::uint32_t>(d.tags.size()));
    for (const std::string& tag : d.tags)
        PutText(out, tag);
    PutU32(out, static_cast<std::uint32_t>(d.customFields.size()));
    for (const CustomField& field : d.customFields) {
        PutText(out, field.name);
        PutText(out, field.value);
        out.push_back(field.isProtected ? 1 : 0);
    }
}

bool ReadDraft(ByteCursor& in, CardDraft& d) {
    std::uint8_t flags = 0;
    std::uint32_t list = 0;
    std::uint32_t position = 0;
    if (!in.ReadU8(flags) || !ReadU32(in, list) || !ReadU32(in, position))
        return false;
    if (flags & kDraftEditing) {
        d.editing = CardPlace{static_cast<int>(list), static_cast<int>(position)};
    }
    d.newBrowserWindow = flags & kDraftNewWindow;
    d.automaticAccess = flags & kDraftAutoAccess;
    for (std::string* text : {&d.name, &d.address, &d.userId, &d.password, &d.note}) {
        if (!ReadText(in, *text))
            return false;
    }
    if (flags & kDraftExpires) {
        std::int64_t expires = 0;
        if (!ReadI64(in, expires))
            return false;
        d.expiresMs = expires;
    }
    std::uint32_t tags = 0;
    if (!ReadText(in, d.otpUri) || !ReadCount(in, 4, tags))
        return false;
    // Room for every item at once: a vector that grows would leave copies of texts behind.
    d.tags.reserve(tags);
    for (std::uint32_t i = 0; i < tags; ++i) {
        if (!ReadText(in, d.tags.emplace_back()))
            return false;
    }
    std::uint32_t fields = 0;
    if (!ReadCount(in, 4 + 4 + 1, fields))
        return false;
    d.customFields.reserve(fields);
    for (std::uint32_t i = 0; i < fields; ++i) {
        CustomField& field = d.customFields.emplace_back();
        std::uint8_t isProtected = 0;
        if (!ReadText(in, field.name) || !ReadText(in, field.value) || !in.ReadU8(isProtected))
            return false;
        field.isProtected = isProtected != 0;
    }
    return true;
}

// The cards and the drafts read so far are wiped when the rest cannot be read.
struct WipeDraftsOnExit {
    std::vector<CardDraft>& drafts;
    CardCollection& cards;
    bool keep = false;
    ~WipeDraftsOnExit() {
        if (keep)
            return;
        WipeCardTexts(cards);
        for (CardDraft& d : drafts)
            WipeDraft(d);
        drafts.clear();
    }
};

}  // namespace

std::optional<CardPlace> PlaceOfCard(const CardCollection& cards, const Card* card) {
    if (card == nullptr)
        return std::nullopt;
    for (int list = 0; list <= kDeletedList; ++list) {
        const int position = ListAt(cards, list)->IndexOf(card);
        if (position >= 0)
            return CardPlace{list, position};
    }
    return std::nullopt;
}

Card* CardAtPlace(CardCollection& cards, const CardPlace& place) {
    const CategoryList* list = ListAt(cards, place.list);
    if (list == nullptr || place.position < 0 || place.position >= list->Count())
        return nullptr;
    return list->CardAt(place.position);
}

void WipeDraft(CardDraft& d) {
    for (std::string* text : {&d.name, &d.address, &d.userId, &d.password, &d.note, &d.otpUri})
        SecureWipe(*text);
    for (std::string& tag : d.tags)
        SecureWipe(tag);
    for (CustomField& field : d.customFields) {
        SecureWipe(field.name);
        SecureWipe(field.value);
    }
}

std::optional<std::vector<std::uint8_t>> SealChanges(
    const CardCollection& cards, std::uint32_t headerValue18, const std::vector<CardDraft>& drafts,
    std::string_view password, const SealSettings& settings, const BusyRunner& whileBusy,
    std::vector<MessageRequest>& messages) {
    // The cards as the second sealed layout's payload holds them: everything a sealed save
    // keeps (earlier versions, the recycle bin, tombstones, entries of newer programs)
    // comes back. Every tombstone is kept: dropping old ones is for saves.
    LockedBytes plainFile;
    try {
        PayloadSettings values;
        values.headerValue18 = headerValue18;
        plainFile = EncodePayload(cards, values,
                                  std::numeric_limits<std::int64_t>::min() + kTombstoneKeepMs);
    } catch (const std::bad_alloc&) {
        messages.push_back(PlainNotice(msg::kOutOfMemory));
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> sealed;
    try {
        if (plainFile.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::bad_alloc();
        std::size_t size = 4 + plainFile.size() + 4;
        for (const CardDraft& d : drafts)
            size += DraftSize(d);
        LockedBytes payload;
        payload.reserve(size);
        PutU32(payload, static_cast<std::uint32_t>(plainFile.size()));
        payload.insert(payload.end(), plainFile.begin(), plainFile.end());
        SecureWipe(plainFile.data(), plainFile.size());
        PutU32(payload, static_cast<std::uint32_t>(drafts.size()));
        for (const CardDraft& d : drafts)
            AppendDraft(payload, d);
        RunMaybeBusy(whileBusy, kLocking, [&] { sealed = SealBytes(payload, password, settings); });
    } catch (const std::bad_alloc&) {
        sealed.reset();
    }
    SecureWipe(plainFile.data(), plainFile.size());
    if (!sealed)
        messages.push_back(PlainNotice(msg::kOutOfMemory));
    return sealed;
}

UnsealedChanges UnsealChanges(std::span<const std::uint8_t> sealed, std::string_view password,
                              int dateFormat, const BusyRunner& whileBusy) {
    UnsealedChanges result;
    UnsealResult opened;
    RunMaybeBusy(whileBusy, kUnlocking, [&] { opened = UnsealBytes(sealed, password); });
    result.status = opened.status;
    if (opened.status != UnsealStatus::Opened)
        return result;

    result.status = UnsealStatus::Unreadable;
    ByteCursor in(opened.plain);
    std::uint32_t fileSize = 0;
    if (!ReadU32(in, fileSize) || fileSize > in.Remaining())
        return result;
    const std::span<const std::uint8_t> file(in.Here(), fileSize);
    in.Skip(fileSize);
    auto cards = std::make_unique<CardCollection>();
    const PayloadRead read = DecodePayload(file, dateFormat, *cards);
    if (!read.ok || read.droppedCards > 0) {
        WipeCardTexts(*cards);
        return result;
    }

    WipeDraftsOnExit wipe{result.drafts, *cards};
    std::uint32_t count = 0;
    if (!ReadU32(in, count))
        return result;
    // Room for every draft at once: a vector that grows would leave copies behind.
    result.drafts.reserve(std::min<std::size_t>(count, in.Remaining() / kEmptyDraftSize));
    for (std::uint32_t i = 0; i < count; ++i) {
        CardDraft& d = result.drafts.emplace_back();
        if (!ReadDraft(in, d))
            return result;
    }
    if (in.Remaining() != 0)
        return result;
    wipe.keep = true;
    result.cards = std::move(cards);
    result.status = UnsealStatus::Opened;
    return result;
}

}  // namespace tessaline
