#include <ZeltoCommonLogger/SecretKeysInternal.h>

#include <Platform/ASCII.h>

#include <ZeltoCommonLogger/SecretKeyNamesInternal.h>

#include <algorithm>
#include <optional>

namespace zelto {

namespace {

using Found = std::optional<TextRange>;

constexpr std::string_view whiteSpace = " \t\r\n";
constexpr std::string_view valueEnds = " \t\r\n&\"'<>;\\"; // of an unquoted value in a query or in prose

bool isAny(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

bool isKeyCharacter(char c) {
    return isASCIIAlphanumeric(c) || c == '_' || c == '-';
}

std::size_t endOf(std::string_view text, std::size_t at, std::string_view terminators) {
    return std::min(text.find_first_of(terminators, at), text.size());
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    return std::min(text.find_first_not_of(" \t", at), text.size());
}

Found unlessEmpty(TextRange range) {
    return range.begin < range.end ? Found(range) : std::nullopt;
}

// The content of a quoted text; a truncated one ends with the text.
TextRange quoted(std::string_view text, std::size_t opening) {
    const char quote = text[opening];
    std::size_t at = opening + 1;
    while (at < text.size() && text[at] != quote) {
        at += text[at] == '\\' ? 2 : 1;
    }
    return {opening + 1, std::min(at, text.size())};
}

// An unquoted value in a query, a form body or prose, without the punctuation of the sentence around it.
TextRange bare(std::string_view text, std::size_t at) {
    auto end = endOf(text, at, valueEnds);
    while (end > at && isAny(text[end - 1], ",.)]}")) {
        --end;
    }
    return {at, end};
}

// The name of an authorisation scheme is not masked.
TextRange withoutScheme(std::string_view text, TextRange range) {
    for (const std::string_view scheme : {"Bearer ", "Basic ", "OAuth ", "Digest ", "Token "}) {
        const auto start = text.substr(range.begin, scheme.size());
        if (std::ranges::equal(start, scheme, [](char a, char b) { return (a | 0x20) == (b | 0x20); })) {
            range.begin = std::min(range.begin + scheme.size(), range.end);
        }
    }
    return range;
}

TextRange headerLine(std::string_view text, std::size_t at) {
    const auto begin = skipBlanks(text, at);
    return withoutScheme(text, {begin, endOf(text, begin, "\r\n")});
}

// A service's error codes ("validation_error", 404) are not secrets; an authorisation code contains digits.
bool looksLikeCode(std::string_view value) {
    return value.size() >= 8 && std::ranges::any_of(value, isASCIIDigit);
}

struct Key {
    std::string_view name;
    std::size_t begin;
};

// The key whose last character is before `end`.
Key keyBefore(std::string_view text, std::size_t end) {
    constexpr std::size_t maximumLength = 48;
    std::size_t begin = end;
    while (begin > 0 && end - begin < maximumLength && isKeyCharacter(text[begin - 1])) {
        --begin;
    }
    return {text.substr(begin, end - begin), begin};
}

bool beginsParameter(std::string_view text, std::size_t keyBegin) {
    return keyBegin == 0 || isAny(text[keyBegin - 1], "?&#\n\"'");
}

// `key=value`, with `at` on the equals sign.
Found behindEqualsSign(std::string_view text, std::size_t at) {
    const auto keyEnd = at > 0 && text[at - 1] == ' ' ? at - 1 : at;
    const Key key = keyBefore(text, keyEnd);
    const auto kind = secretKeyKind(key.name);
    if (kind == SecretKeyKind::none ||
        (kind == SecretKeyKind::ambiguous && !beginsParameter(text, key.begin))) {
        return std::nullopt;
    }
    const auto begin = skipBlanks(text, at + 1);
    if (begin == text.size()) {
        return std::nullopt;
    }
    if (isAny(text[begin], "\"'")) {
        return unlessEmpty(quoted(text, begin));
    }
    return unlessEmpty(bare(text, begin));
}

// The value of a JSON key of this kind; it begins at `at`.
Found jsonValue(std::string_view text, std::size_t at, SecretKeyKind kind) {
    if (at == text.size() || isAny(text[at], "{\\tfn")) {
        return std::nullopt;
    }
    if (text[at] == '[') {
        return kind == SecretKeyKind::ambiguous ? std::nullopt : unlessEmpty({at + 1, endOf(text, at, "]")});
    }
    const auto value =
        isAny(text[at], "\"'") ? quoted(text, at) : TextRange{at, endOf(text, at, " \t\r\n,}]\"'")};
    if (kind == SecretKeyKind::ambiguous &&
        !looksLikeCode(text.substr(value.begin, value.end - value.begin))) {
        return std::nullopt;
    }
    return unlessEmpty(kind == SecretKeyKind::header ? withoutScheme(text, value) : value);
}

// `"key":value`, `Header: value` and `key: value`, with `at` on the colon.
Found behindColon(std::string_view text, std::size_t at) {
    auto keyEnd = at;
    while (keyEnd > 0 && isAny(text[keyEnd - 1], whiteSpace)) {
        --keyEnd;
    }
    if (keyEnd == 0) {
        return std::nullopt;
    }
    if (const char quote = text[keyEnd - 1]; isAny(quote, "\"'")) {
        const Key key = keyBefore(text, keyEnd - 1);
        const auto kind = secretKeyKind(key.name);
        // A text that was cut may begin within its first key's quotes.
        const bool isQuoted = key.begin == 0 || text[key.begin - 1] == quote;
        const bool isKey = isQuoted && kind != SecretKeyKind::none;
        const auto begin = std::min(text.find_first_not_of(whiteSpace, at + 1), text.size());
        return isKey ? jsonValue(text, begin, kind) : std::nullopt;
    }
    const auto kind = keyEnd == at ? secretKeyKind(keyBefore(text, keyEnd).name) : SecretKeyKind::none;
    if (kind == SecretKeyKind::header) {
        return unlessEmpty(headerLine(text, at + 1));
    }
    if (kind != SecretKeyKind::certain) {
        return std::nullopt;
    }
    const auto begin = skipBlanks(text, at + 1);
    if (begin < text.size() && isAny(text[begin], "\"'")) {
        return unlessEmpty(quoted(text, begin));
    }
    return unlessEmpty(bare(text, begin));
}

// "https://user:password@host", with `at` on the colon.
Found passwordOfURL(std::string_view text, std::size_t at) {
    if (!text.substr(at).starts_with("://")) {
        return std::nullopt;
    }
    const auto begin = at + 3;
    const auto authority = text.substr(begin, endOf(text, begin, "/?#\"'<> \t\r\n") - begin);
    const auto userEnd = authority.rfind('@');
    const auto colon = authority.find(':');
    if (userEnd == std::string_view::npos || colon >= userEnd) {
        return std::nullopt;
    }
    return unlessEmpty({begin + colon + 1, begin + userEnd});
}

// "Bearer abc…" outside header lines, with `at` on the blank. Ordinary words are not masked.
Found behindScheme(std::string_view text, std::size_t at) {
    const Key scheme = keyBefore(text, at);
    const auto is = [&](std::string_view name) {
        return std::ranges::equal(scheme.name, name, [](char a, char b) { return (a | 0x20) == b; });
    };
    if (!is("bearer") && !is("basic")) {
        return std::nullopt;
    }
    auto end = at + 1;
    while (end < text.size() && (isKeyCharacter(text[end]) || isAny(text[end], ".~+/="))) {
        ++end;
    }
    const auto token = text.substr(at + 1, end - at - 1);
    const bool isSecret =
        token.size() >= 20 || (token.size() >= 6 && std::ranges::any_of(token, isASCIIDigit));
    return isSecret ? Found({at + 1, end}) : std::nullopt;
}

Found secretAt(std::string_view text, std::size_t at) {
    switch (text[at]) {
    case '=':
        return behindEqualsSign(text, at);
    case ':': {
        const auto value = behindColon(text, at);
        return value ? value : passwordOfURL(text, at);
    }
    case ' ':
        return behindScheme(text, at);
    }
    return std::nullopt;
}

} // namespace

void findValuesOfSecretKeys(std::string_view text, std::vector<TextRange>& ranges) {
    // A value that was found is not searched again, which keeps the time linear.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (const auto found = secretAt(text, at)) {
            ranges.push_back(*found);
            at = std::max(at, found->end - 1);
        }
    }
}

} // namespace zelto
