/*
 * Reads a JSON roster only when it has a narrow, plain form: keys without escapes, each known key
 * at most once, strings or nulls where they are allowed, and strictly valid UTF-8. Anything
 * outside that form throws NotPlain, which quickRosterJson turns into std::nullopt. QuickReader
 * moves one pointer, at_, forward toward end_; each method reads its part and leaves at_ just past
 * it. space() skips whitespace between tokens, and each caller calls it where whitespace may
 * stand.
 */
#include "roster/roster_json_quick.h"

#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kelvaron::roster {

namespace {

// Any step that meets what the quick way does not read.
struct NotPlain {};

// at_ only moves forward and is checked against end_ before every byte it reads.
class QuickReader {
  public:
    explicit QuickReader(const QByteArray& bytes)
        : at_(bytes.constData()), end_(bytes.constData() + bytes.size()) {}

    // The root must be a single object followed by nothing but whitespace; any bytes left after it
    // are not plain.
    Roster read() {
        Roster roster;
        // A repeated key throws instead of letting its last value win.
        std::array<bool, 5> seen{};  // team, season, organization, coach, players
        object([&](std::string_view key) {
            static constexpr std::array<std::string_view, 5> keys = {
                "team", "season", "organization", "coach", "players"};
            // indexOf throws on an unknown or repeated key, so exactly one of the branches below
            // runs.
            const std::size_t k = indexOf(keys, key, seen);
            if (k == 0) roster.team = string();
            if (k == 1) roster.season = string();
            if (k == 2) roster.organization = string();
            if (k == 3) coach(roster);
            if (k == 4) players(roster);
        });
        space();
        if (at_ != end_) throw NotPlain{};
        return roster;
    }

  private:
    // Where `key` is in `keys`, marked seen; not there or seen before: not plain.
    template <std::size_t N>
    static std::size_t indexOf(const std::array<std::string_view, N>& keys, std::string_view key,
                               std::array<bool, N>& seen) {
        for (std::size_t k = 0; k < N; ++k)
            if (keys[k] == key) {
                if (seen[k]) throw NotPlain{};
                seen[k] = true;
                return k;
            }
        throw NotPlain{};
    }

    void coach(Roster& roster) {
        static constexpr std::array<std::string_view, 3> keys = {"name", "phone", "email"};
        std::array<bool, 3> seen{};
        object([&](std::string_view key) {
            const std::size_t k = indexOf(keys, key, seen);
            // k can only be 0, 1 or 2 here, because indexOf throws otherwise, so the last branch
            // is the email. A null value is not plain, because string() expects a quote.
            QString value = string();
            (k == 0   ? roster.coachName
             : k == 1 ? roster.coachPhone
                      : roster.coachEmail) = std::move(value);
        });
    }

    // The value must be an array of objects; after each object only a comma or the closing bracket
    // may follow.
    void players(Roster& roster) {
        expect('[');
        space();
        // "[]" or "[ ]" gives a roster with no players.
        if (take(']')) return;
        do {
            static constexpr std::array<std::string_view, 5> keys = {"name", "birthdate", "phone",
                                                                     "email", "parent"};
            // Missing fields are empty text; a null field stays null.
            Player player{QString(), QString(), QString(), QString(), QString()};
            // Each player gets its own set of seen flags, so the same key may appear once in every
            // player.
            std::array<bool, 5> seen{};
            space();
            object([&](std::string_view key) {
                const std::size_t k = indexOf(keys, key, seen);
                // Only the four bytes are compared, so "nullx" takes "null" and then fails at the
                // next expected comma or brace.
                if (atLiteral("null"))
                    player.field(static_cast<int>(k)) = std::nullopt;
                else
                    player.field(static_cast<int>(k)) = string();
            });
            roster.players.push_back(std::move(player));
            space();
        } while (take(','));
        expect(']');
    }

    // An object whose keys are plain (no escapes); `member` reads each value.
    template <class Member>
    void object(Member member) {
        // `member` is called with at_ on the value and must read all of it, because only a comma
        // or a closing brace may follow it.
        space();
        expect('{');
        space();
        if (take('}')) return;
        do {
            space();
            expect('"');
            const char* key = at_;
            while (at_ != end_ && *at_ != '"' && *at_ != '\\') ++at_;
            if (at_ == end_ || *at_ == '\\') throw NotPlain{};
            // The view points into the input bytes and is used only during the member call.
            const std::string_view name(key, static_cast<std::size_t>(at_ - key));
            ++at_;
            space();
            expect(':');
            space();
            member(name);
            space();
        } while (take(','));
        expect('}');
    }

    // A string value as text: valid UTF-8 without control characters,
    // escapes other than of a lone surrogate.
    QString string() {
        expect('"');
        const char* start = at_;
        skipPlainText();  // the usual string ends here
        if (at_ == end_) throw NotPlain{};
        if (*at_ == '"') {
            const auto size = static_cast<qsizetype>(at_ - start);
            ++at_;
            // The common case without escapes costs one conversion. An empty string gives a
            // non-null empty QString, so "" differs from QString().
            return size == 0 ? QString(QLatin1String("")) : QString::fromUtf8(start, size);
        }
        // With escapes: decoded piece by piece.
        QString text = QString::fromUtf8(start, static_cast<qsizetype>(at_ - start));
        while (at_ != end_ && *at_ != '"') {
            if (*at_ != '\\') {
                const char* piece = at_;
                skipPlainText();
                text += QString::fromUtf8(piece, static_cast<qsizetype>(at_ - piece));
                continue;
            }
            ++at_;
            if (at_ == end_) throw NotPlain{};
            const char e = *at_++;
            // The one-letter escapes and what they stand for.
            static constexpr std::string_view escaped = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
            if (const std::size_t k = escaped.find(e); k != std::string_view::npos) {
                text += QLatin1Char(meant[k]);
                continue;
            }
            if (e != 'u') throw NotPlain{};
            const char16_t unit = hex4();
            // A low surrogate with no high surrogate before it is not plain.
            if (unit >= 0xDC00 && unit <= 0xDFFF) throw NotPlain{};
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') throw NotPlain{};
                at_ += 2;
                const char16_t low = hex4();
                if (low < 0xDC00 || low > 0xDFFF) throw NotPlain{};
                text += QChar(unit);
                text += QChar(low);
            } else {
                text += QChar(unit);
            }
        }
        expect('"');
        return text;
    }

    // Moves past text without quotes or escapes: valid UTF-8 without
    // control characters.
    void skipPlainText() {
        // Raw bytes below 0x20 are control characters, which JSON does not allow inside a string.
        while (at_ != end_ && *at_ != '"' && *at_ != '\\') {
            const auto c = static_cast<unsigned char>(*at_);
            if (c < 0x20) throw NotPlain{};
            // ASCII bytes take one step; longer sequences are checked by utf8Length.
            at_ += c < 0x80 ? 1 : utf8Length(at_);
        }
    }

    char16_t hex4() {
        // Needs four more bytes; any character that is not a hex digit throws.
        if (end_ - at_ < 4) throw NotPlain{};
        unsigned value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = *at_++;
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                throw NotPlain{};
        }
        return static_cast<char16_t>(value);
    }

    // The bytes of the UTF-8 sequence at `p` (first byte 0x80 or above),
    // checked: no overlong forms, no surrogates, nothing past U+10FFFF.
    std::size_t utf8Length(const char* p) const {
        // b(k) throws when byte k would lie at or past end_, so a sequence cut off by the end of
        // the input is not plain.
        const auto b = [&](std::ptrdiff_t k) {
            if (end_ - p <= k) throw NotPlain{};
            return static_cast<unsigned char>(p[k]);
        };
        const unsigned c = b(0);
        auto continuation = [&](std::ptrdiff_t k) { return (b(k) & 0xC0) == 0x80; };
        // Leading bytes 0xC0 and 0xC1 fall through, since they could only start overlong forms.
        if (c >= 0xC2 && c <= 0xDF) {
            if (continuation(1)) return 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            const unsigned c1 = b(1);
            // After 0xE0 the second byte must be at least 0xA0, which refuses overlong forms;
            // after 0xED it must be at most 0x9F, which refuses the surrogates U+D800 to U+DFFF.
            const bool ok = c == 0xE0   ? c1 >= 0xA0 && c1 <= 0xBF
                            : c == 0xED ? c1 >= 0x80 && c1 <= 0x9F
                                        : (c1 & 0xC0) == 0x80;
            if (ok && continuation(2)) return 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            const unsigned c1 = b(1);
            // After 0xF0 the second byte must be at least 0x90, which refuses overlong forms;
            // after 0xF4 it must be at most 0x8F, which stops at U+10FFFF. Leading bytes 0xF5 and
            // above fall through.
            const bool ok = c == 0xF0   ? c1 >= 0x90 && c1 <= 0xBF
                            : c == 0xF4 ? c1 >= 0x80 && c1 <= 0x8F
                                        : (c1 & 0xC0) == 0x80;
            if (ok && continuation(2) && continuation(3)) return 4;
        }
        throw NotPlain{};
    }

    bool atLiteral(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::memcmp(at_, word.data(), word.size()) != 0)
            return false;
        at_ += word.size();
        return true;
    }

    // Skips exactly JSON's four whitespace characters.
    void space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    bool take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    void expect(char c) {
        if (!take(c)) throw NotPlain{};
    }

    const char* at_;
    const char* const end_;
};

}  // namespace

// NotPlain thrown anywhere discards the partly read roster and gives std::nullopt; other
// exceptions are not caught here.
std::optional<Roster> quickRosterJson(const QByteArray& bytes) {
    try {
        return QuickReader(bytes).read();
    } catch (const NotPlain&) {
        return std::nullopt;
    }
}

}  // namespace kelvaron::roster
