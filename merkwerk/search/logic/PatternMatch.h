#pragma once

#include <functional>
#include <utility>
#include <vector>

struct sqlite3;

namespace mw {

// LIKE and GLOB with the engine's own rules (LIKE: "%", "_", an optional escape, ASCII
// letters equal in either case; GLOB: "*", "?", "[...]" with ranges and "^"), text read
// up to its first NUL as the engine reads it. SQLite 3.15 tries every split of the text
// at every "%" and "*", which takes exponential time within one call that nothing can
// interrupt; this takes at most the product of the two lengths, and asks stopped now
// and then.
class PatternMatch {
public:
    enum Kind { Like, Glob };

    // escape: the LIKE escape character, 0 for none.
    PatternMatch(Kind kind, const char* pattern, char32_t escape = 0);

    // Whether text matches; false also when stopped said so, which stopped() tells.
    bool matches(const char* text, const std::function<bool()>& stopped = {});
    bool stopped() const { return stopped_; }
    char32_t escape() const { return escape_; }

    // like(pattern, text[, escape]) and glob(pattern, text) on db, for as long as db is
    // open. A call fails with "interrupted" once stopped (which must outlive db) says so.
    static void Register(sqlite3* db, const std::function<bool()>* stopped);

private:
    struct Token {
        enum Type { Any, One, Char, Set } type;
        char32_t c = 0;
        int set = 0; // index into sets_
    };
    struct CharSet {
        bool invert = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;
        bool contains(char32_t c) const;
    };

    void readSet(const unsigned char*& p);
    bool matchesOne(const Token& token, char32_t c) const;

    Kind kind_;
    char32_t escape_;
    std::vector<Token> tokens_;
    std::vector<CharSet> sets_;
    bool broken_ = false; // an escape or "[" without its end: matches nothing
    bool stopped_ = false;
};

} // namespace mw
