#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zrk {

// The numeric annotations of one move, PGN's $1 to $255 ($1 "!", $2 "?", ... $14 "slight
// advantage for White"), in the order they were given; a code is held once. A move rarely has
// more than two, so up to kInline codes live in the node itself and only a longer list takes a
// block of its own, which keeps GameNode small for the games that have none.
class NagList {
public:
    static constexpr int kFirstCode = 1;
    static constexpr int kLastCode = 255;

    NagList() = default;
    NagList(const NagList& other) { *this = other; }
    NagList& operator=(const NagList& other) {
        if (this == &other) return *this;
        clear();
        for (std::uint8_t code : other) add(code);
        return *this;
    }
    NagList(NagList&&) noexcept = default;
    NagList& operator=(NagList&&) noexcept = default;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* begin() const { return size_ > kInline ? more_.get() : inline_.data(); }
    const std::uint8_t* end() const { return begin() + size_; }
    std::uint8_t operator[](size_t i) const { return begin()[i]; }

    bool contains(int code) const { return std::find(begin(), end(), code) != end(); }

    // Appends the code unless it is there already or outside 1 to 255. True when it was added.
    bool add(int code) {
        if (code < kFirstCode || code > kLastCode || contains(code)) return false;
        const auto value = static_cast<std::uint8_t>(code);
        if (size_ < kInline) {
            inline_[size_++] = value;
            return true;
        }
        // Past the inline room every code lives in one block, grown by one code at a time.
        std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[size_ + 1u]);
        std::memcpy(grown.get(), begin(), size_);
        grown[size_] = value;
        more_ = std::move(grown);
        ++size_;
        return true;
    }

    // Removes the code; true when it was there.
    bool remove(int code) {
        const std::uint8_t* at = std::find(begin(), end(), code);
        if (at == end()) return false;
        std::array<std::uint8_t, kLastCode> rest{};
        size_t n = 0;
        for (const std::uint8_t* p = begin(); p != end(); ++p)
            if (p != at) rest[n++] = *p;
        clear();
        for (size_t i = 0; i < n; ++i) add(rest[i]);
        return true;
    }

    // A move carries one move glyph ($1 "!" to $6 "?!"): setting one replaces the one there, in
    // its place; setting the one that is there takes it away.
    void toggleMoveGlyph(int code) {
        if (remove(code)) return;
        NagList result;
        bool placed = false;
        for (std::uint8_t c : *this) {
            if (c >= 1 && c <= 6) {
                if (!placed) result.add(code);
                placed = true;
            } else {
                result.add(c);
            }
        }
        if (!placed) result.add(code);
        *this = std::move(result);
    }

    void clear() {
        size_ = 0;
        more_.reset();
    }

    bool operator==(const NagList& other) const {
        return size_ == other.size_ && std::equal(begin(), end(), other.begin());
    }

private:
    static constexpr size_t kInline = 7;
    std::uint8_t size_ = 0;
    std::array<std::uint8_t, kInline> inline_{};
    std::unique_ptr<std::uint8_t[]> more_; // all the codes once there are more than kInline
};

} // namespace zrk
