/*
 * Replaces the engine's like() and glob() with matchers that can be stopped. A PatternMatch reads
 * a LIKE or GLOB pattern once into tokens (literals, one-character wildcards, any-run wildcards
 * and character sets) and then matches UTF-8 text against them, asking a stop function every 65536
 * steps. patternFunction is the SQL entry point: it checks the pattern length and escape, caches
 * the compiled pattern as the statement's auxiliary data, and turns a stop into an "interrupted"
 * error.
 */
#include "PatternMatch.h"

#include <cstdint>
#include <sqlite3.h>

namespace mw {

namespace {

// The engine's reading of UTF-8 (sqlite3Utf8Read): a lead byte takes the continuation
// bytes after it; overlong forms, surrogates and U+FFFE/U+FFFF read as U+FFFD, a stray
// continuation byte as itself.
char32_t readChar(const unsigned char*& p) {
    // Bytes below 0xc0 come back as they are, so ASCII and a stray continuation byte each read as
    // one character.
    uint32_t c = *p++;
    if (c < 0xc0)
        return c;
    // Strips the lead byte's marker bits, then takes every following continuation byte, six bits
    // each: 0xC3 0xA9 gives 3, then (3 << 6) + 0x29 = 0xE9.
    if (c < 0xe0)
        c -= 0xc0;
    else if (c < 0xf0)
        c -= 0xe0;
    else if (c < 0xf8)
        c -= 0xf0;
    else if (c < 0xfc)
        c -= 0xf8;
    else if (c < 0xfe)
        c -= 0xfc;
    else
        c = 0;
    while ((*p & 0xc0) == 0x80)
        c = (c << 6) + (0x3f & *p++);
    // A value below 0x80 from a multi-byte form, a surrogate or U+FFFE/U+FFFF becomes U+FFFD.
    if (c < 0x80 || (c & 0xfffff800) == 0xd800 || (c & 0xfffffffe) == 0xfffe)
        c = 0xfffd;
    return c;
}

// Only A to Z fold, so LIKE ignores case for ASCII letters alone.
char32_t asciiLower(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// How many steps pass between two questions whether to stop.
constexpr unsigned kStopInterval = 1u << 16;

} // namespace

bool PatternMatch::CharSet::contains(char32_t c) const {
    // A character in any range counts; invert then flips the answer.
    bool seen = false;
    for (const auto& [from, to] : ranges)
        if (c >= from && c <= to)
            seen = true;
    return seen != invert;
}

PatternMatch::PatternMatch(Kind kind, const char* pattern, char32_t escape)
    : kind_(kind), escape_(escape) {
    const char32_t any = kind == Like ? U'%' : U'*';
    const char32_t one = kind == Like ? U'_' : U'?';
    const auto* p = reinterpret_cast<const unsigned char*>(pattern);
    // Right after "%" the engine takes "%" and "_" as wildcards even when one of them is
    // the escape; elsewhere the escape comes before "_" (but never before "%").
    bool afterAny = false;
    while (*p && !broken_) {
        const char32_t c = readChar(p);
        // Tested before the escape, so an escape equal to the any-wildcard still acts as a
        // wildcard.
        if (c == any) {
            tokens_.push_back({Token::Any});
            afterAny = true;
            continue;
        }
        if (afterAny && c == one) {
            tokens_.push_back({Token::One});
            continue;
        }
        afterAny = false;
        if (kind == Glob && c == U'[') {
            readSet(p);
        } else if (kind == Like && escape != 0 && c == escape) {
            // An escape at the pattern's end has nothing to escape and breaks the pattern, which
            // then matches nothing.
            if (!*p)
                broken_ = true;
            else
                tokens_.push_back({Token::Char, readChar(p)});
        } else {
            tokens_.push_back({c == one ? Token::One : Token::Char, c});
        }
    }
}

// After "[": "^" inverts, a "]" first is itself, "a-z" is a range unless "-" comes
// first or last; a set without its "]" matches nothing.
void PatternMatch::readSet(const unsigned char*& p) {
    CharSet set;
    // A pattern that ends inside the set reads as 0, which ends the loop as an unclosed set.
    char32_t c = *p ? readChar(p) : 0;
    if (c == U'^') {
        set.invert = true;
        c = *p ? readChar(p) : 0;
    }
    if (c == U']') {
        set.ranges.push_back({c, c});
        c = *p ? readChar(p) : 0;
    }
    char32_t prior = 0;
    while (c && c != U']') {
        // A "-" makes a range only after a single character that did not itself close a range:
        // "[a-c]" gives a to c, while in "[a-c-e]" the second "-" is literal.
        if (c == U'-' && *p != ']' && *p != 0 && prior > 0) {
            const char32_t to = readChar(p);
            set.ranges.push_back({prior, to});
            prior = 0;
        } else {
            set.ranges.push_back({c, c});
            prior = c;
        }
        c = *p ? readChar(p) : 0;
    }
    if (!c) {
        broken_ = true;
        return;
    }
    tokens_.push_back({Token::Set, 0, int(sets_.size())});
    sets_.push_back(std::move(set));
}

bool PatternMatch::matchesOne(const Token& token, char32_t c) const {
    switch (token.type) {
    case Token::One:
        return true;
    case Token::Set:
        return sets_[size_t(token.set)].contains(c);
    case Token::Char:
        // In LIKE, two ASCII characters also match when they differ only in letter case.
        return c == token.c || (kind_ == Like && c < 0x80 && token.c < 0x80 &&
                                asciiLower(c) == asciiLower(token.c));
    case Token::Any:
        break;
    }
    return false;
}

// The last "%" seen takes over the text the failed attempt used; no earlier "%" need
// be tried again, since whatever it could take the later one can take as well.
bool PatternMatch::matches(const char* text, const std::function<bool()>& stopped) {
    // Cleared on each call so stopped() tells about the last match only.
    stopped_ = false;
    if (broken_)
        return false;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    // star is the token after the last any-wildcard and starAt the text where the tokens after it
    // start; both stay unset until one is met.
    const unsigned char* starAt = nullptr;
    const size_t none = size_t(-1);
    size_t t = 0, star = none;
    unsigned steps = 0;
    while (*s) {
        if (++steps % kStopInterval == 0 && stopped && stopped()) {
            stopped_ = true;
            return false;
        }
        if (t < tokens_.size() && tokens_[t].type == Token::Any) {
            star = ++t;
            starAt = s;
            continue;
        }
        const unsigned char* next = s;
        const char32_t c = readChar(next);
        if (t < tokens_.size() && matchesOne(tokens_[t], c)) {
            ++t;
            s = next;
        } else if (star != none) {
            t = star;
            readChar(starAt);
            s = starAt;
        } else {
            return false;
        }
    }
    // Once the text is used up, trailing any-wildcards match the empty rest, and the match holds
    // only if no other token is left.
    while (t < tokens_.size() && tokens_[t].type == Token::Any)
        ++t;
    return t == tokens_.size();
}

namespace {

void patternFunction(sqlite3_context* context, int argc, sqlite3_value** argv,
                     PatternMatch::Kind kind) {
    sqlite3* db = sqlite3_context_db_handle(context);
    // A pattern longer in bytes than the connection's LIKE pattern limit is an error before it is
    // read.
    if (sqlite3_value_bytes(argv[0]) > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        // A Null escape returns without setting a result, which gives Null.
        if (!e)
            return;
        const unsigned char* after = e;
        if (*after)
            readChar(after);
        // The escape must be exactly one character: an empty one, or anything after its first
        // character, is an error.
        if (!*e || *after) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = readChar(e);
    }
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!pattern || !text)
        return;
    const auto* stopped = static_cast<const std::function<bool()>*>(sqlite3_user_data(context));
    // The pattern is read once for all rows of a statement while it stays the same.
    auto* match = static_cast<PatternMatch*>(sqlite3_get_auxdata(context, 0));
    // The cached matcher is reused when its escape is the same; otherwise the pattern is compiled
    // and handed to the engine, which deletes it.
    if (!match || match->escape() != escape) {
        match = new PatternMatch(kind, pattern, escape);
        sqlite3_set_auxdata(context, 0, match,
                            [](void* p) { delete static_cast<PatternMatch*>(p); });
        // Read back because the engine may delete the data at once when it cannot keep it; that
        // case is reported as out of memory.
        match = static_cast<PatternMatch*>(sqlite3_get_auxdata(context, 0));
        if (!match) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    // Without a registered stop function an empty one is passed, and matching never stops early.
    const bool matched = match->matches(text, stopped ? *stopped : std::function<bool()>());
    if (match->stopped())
        sqlite3_result_error(context, "interrupted", -1);
    else
        sqlite3_result_int(context, matched ? 1 : 0);
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    patternFunction(context, argc, argv, PatternMatch::Like);
}

void globFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    patternFunction(context, argc, argv, PatternMatch::Glob);
}

} // namespace

void PatternMatch::Register(sqlite3* db, const std::function<bool()>* stopped) {
    // The engine takes user data as a plain pointer, so const is cast away. Every call
    // dereferences it, so the function must outlive each statement run on db.
    auto* data = const_cast<std::function<bool()>*>(stopped);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Two- and three-argument like() and two-argument glob() replace the built-ins on this
    // connection, all sharing one stop function.
    sqlite3_create_function(db, "like", 2, flags, data, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, data, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "glob", 2, flags, data, globFunction, nullptr, nullptr);
}

} // namespace mw
