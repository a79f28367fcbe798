#include "localization/RTLUtils.h"

#include <algorithm>

#include "engine/ui/Bidi.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"

namespace MeboCore {

bool RTLUtils::ltrAnchor = true;
bool RTLUtils::currentLetterLtr = true;
bool RTLUtils::mod = false;
std::vector<RTLUtils::Cluster> RTLUtils::reverseLetters;

namespace {

// Tags stand in the text as characters of a private-use plane while it is reordered: there
// are enough of them for any number of tags, and no text of the game uses them.
constexpr char32_t kFirstPlaceholder = 0xF0000;
constexpr char32_t kLastPlaceholder = 0xFFFFD;

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsPlaceholder(char32_t c) { return InRange(c, kFirstPlaceholder, kLastPlaceholder); }

// The digits, number separators and percent signs that sit among the right-to-left letters
// belong to numbers, not to the letters. All of them are in the Arabic blocks and among the
// Rumi numerals, so only those characters are looked up.
bool IsStrongRtl(char32_t c) {
    const bool block = InRange(c, 0x0590, 0x06FF) || InRange(c, 0x0700, 0x08FF) || InRange(c, 0xFB1D, 0xFDFF) ||
                       InRange(c, 0xFE70, 0xFEFE) || InRange(c, 0x10800, 0x10FFF) || InRange(c, 0x1E800, 0x1EFFF);
    if (!block) return false;
    if (!InRange(c, 0x0600, 0x08FF) && !InRange(c, 0x10E60, 0x10E7E)) return true;
    using engine::bidi::Kind;
    const Kind kind = engine::bidi::KindOf(c);
    return kind != Kind::EuropeanDigit && kind != Kind::ArabicDigit && kind != Kind::Terminator;
}

bool IsNumberLike(char32_t c) {
    return InRange(c, '0', '9') || c == 0x00B2 || c == 0x00B3 || c == 0x00B9 || c == 0x02DA || c == 0x2070 ||
           InRange(c, 0x2074, 0x2079) || InRange(c, 0x2080, 0x2089);
}

// A digit of any kind. Hebrew letters and Arabic presentation forms, most of a right-to-left
// text once it is joined, hold none and are answered without a look-up.
bool IsDigit(char32_t c) {
    using engine::bidi::Kind;
    if (c < 0x80) return c >= '0' && c <= '9';
    if (InRange(c, 0x0590, 0x05FF) || InRange(c, 0xFB1D, 0xFEFE)) return false;
    const Kind kind = engine::bidi::KindOf(c);
    return IsNumberLike(c) || kind == Kind::EuropeanDigit || kind == Kind::ArabicDigit;
}

bool IsBracket(char32_t c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}';
}

bool IsLetter(char32_t c) { return engine::bidi::IsStrongLeftToRight(c) && !IsPlaceholder(c); }

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string ToUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

std::u32string ToCodePoints(std::string_view s) { return engine::Text::DecodeUtf8(s); }

engine::Text* AsText(const engine::Ref<engine::Graphic>& element) { return dynamic_cast<engine::Text*>(element.get()); }

// A tag carried through the reordering, and the tag it pairs with (-1: none).
struct Tag {
    std::u32string text;  // "<color=#ff0000>"
    std::u32string name;  // "color"
    bool closing = false;
    int partner = -1;
};

struct TagTable {
    std::vector<Tag> tags;

    char32_t Add(Tag tag) {
        tags.push_back(std::move(tag));
        return kFirstPlaceholder + char32_t(tags.size() - 1);
    }
    Tag* Of(char32_t placeholder) {
        if (!IsPlaceholder(placeholder)) return nullptr;
        const size_t i = size_t(placeholder - kFirstPlaceholder);
        return i < tags.size() ? &tags[i] : nullptr;
    }
};

std::u32string TagName(std::u32string_view tag) {
    size_t b = tag.size() > 1 && tag[1] == '/' ? 2 : 1;
    size_t e = b;
    while (e < tag.size() && tag[e] != '=' && tag[e] != ' ' && tag[e] != '>') ++e;
    return std::u32string(tag.substr(b, e - b));
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "<name...>" or "</name...>" on one line.
bool IsTagShaped(std::u32string_view tag) {
    if (tag.size() < 3 || tag.back() != '>' || tag.find(U'\n') != std::u32string_view::npos) return false;
    return IsAsciiLetter(tag[1]) || (tag[1] == '/' && tag.size() > 3 && IsAsciiLetter(tag[2]));
}

// "~<tag>~" becomes one placeholder. A "~<" with no "~" after it, or whose text is not shaped
// like a tag, stays as it was written.
std::u32string ProtectTags(const std::u32string& text, TagTable& table) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '<') {
            const size_t close = text.find(U'~', i + 1);
            if (close != std::u32string::npos && close > i + 2 && text[close - 1] == '>') {
                const std::u32string tag = text.substr(i + 1, close - i - 1);
                if (IsTagShaped(tag) && table.tags.size() < kLastPlaceholder - kFirstPlaceholder) {
                    out += table.Add({tag, TagName(tag), tag.size() > 1 && tag[1] == '/', -1});
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

// Pairs each closing tag with the latest open tag of its name in the same line. A tag still
// open at a line's end is closed there and opened again at the next line's start, so every
// line reverses with its own pairs.
std::u32string PairTagsByLine(const std::u32string& text, TagTable& table) {
    std::u32string out;
    out.reserve(text.size());
    std::vector<size_t> open;  // indices into table.tags, in opening order
    auto closeOpenTags = [&] {
        for (size_t k = open.size(); k-- > 0;) {
            const size_t o = open[k];
            Tag closing{U"</" + table.tags[o].name + U">", table.tags[o].name, true, int(o)};
            const char32_t ph = table.Add(std::move(closing));
            table.tags[o].partner = int(table.tags.size() - 1);
            out += ph;
        }
    };
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            // A tag never closed runs to the end of the text, as it would unreversed.
            if (i == text.size()) {
                closeOpenTags();
                break;
            }
            std::vector<size_t> reopen = open;
            closeOpenTags();
            open.clear();
            out += '\n';
            for (size_t o : reopen) {
                Tag copy{table.tags[o].text, table.tags[o].name, false, -1};
                out += table.Add(std::move(copy));
                open.push_back(table.tags.size() - 1);
            }
            continue;
        }
        const char32_t c = text[i];
        out += c;
        Tag* tag = table.Of(c);
        if (!tag) continue;
        const size_t index = size_t(c - kFirstPlaceholder);
        if (!tag->closing) {
            open.push_back(index);
            continue;
        }
        for (size_t k = open.size(); k-- > 0;) {
            Tag& candidate = table.tags[open[k]];
            if (candidate.name != tag->name) continue;
            candidate.partner = int(index);
            table.tags[index].partner = int(open[k]);
            open.erase(open.begin() + std::ptrdiff_t(k));
            break;
        }
    }
    return out;
}

// Each placeholder becomes its tag again. Reordering may have turned a pair round (its
// closing tag now comes first): then each takes the other's text, so the opening tag again
// precedes what the pair covers. A tag without a partner comes back as it was written.
std::u32string RestoreTags(const std::u32string& text, TagTable& table) {
    if (table.tags.empty()) return text;
    std::vector<size_t> position(table.tags.size(), 0);
    for (size_t i = 0; i < text.size(); ++i)
        if (table.Of(text[i])) position[size_t(text[i] - kFirstPlaceholder)] = i;
    std::u32string out;
    out.reserve(text.size() + table.tags.size() * 8);
    for (char32_t c : text) {
        const Tag* tag = table.Of(c);
        if (!tag) {
            out += c;
            continue;
        }
        const size_t self = size_t(c - kFirstPlaceholder);
        bool turned = false;
        if (tag->partner >= 0) {
            const size_t other = size_t(tag->partner);
            turned = tag->closing ? position[self] < position[other] : position[self] > position[other];
        }
        out += turned ? table.tags[size_t(tag->partner)].text : tag->text;
    }
    return out;
}

// Each placeholder becomes its tag as it was written, tildes and all.
std::u32string WriteTagsBack(const std::u32string& text, TagTable& table) {
    std::u32string out;
    out.reserve(text.size() + table.tags.size() * 8);
    for (char32_t c : text) {
        const Tag* tag = table.Of(c);
        if (!tag) {
            out += c;
            continue;
        }
        out += U'~';
        out += tag->text;
        out += U'~';
    }
    return out;
}

std::vector<std::u32string_view> SplitLines(std::u32string_view text) {
    std::vector<std::u32string_view> lines;
    size_t begin = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    return lines;
}

// Each character with the marks that follow it; a mark at the line's start stands alone.
// Tags between a character and its mark go into its cluster, so the mark is never moved away
// from its character.
RTLUtils::ClusterLine ToClusters(std::u32string_view line) {
    RTLUtils::ClusterLine clusters;
    clusters.reserve(line.size());
    for (char32_t c : line) {
        if (engine::bidi::IsMark(c)) {
            size_t base = clusters.size();
            while (base > 0 && IsPlaceholder(clusters[base - 1][0])) --base;
            if (base > 0) {
                for (size_t k = base; k < clusters.size(); ++k) clusters[base - 1] += clusters[k];
                clusters.resize(base);
                clusters.back() += c;
                continue;
            }
        }
        clusters.emplace_back(1, c);
    }
    return clusters;
}

// Marks in `inNumber` which clusters of `line` are parts of numbers, as the full
// bidirectional algorithm groups them: every digit, and a run of terminators (currency,
// percent, degree signs; tags between them do not count) that touches a European number on
// either side. A European number after an Arabic letter is read as an Arabic one, which
// terminators do not cling to: there a sign is placed as the neutral characters around it are.
void FindNumbers(const RTLUtils::ClusterLine& line, std::vector<bool>& inNumber) {
    using engine::bidi::Kind;
    const size_t n = line.size();
    auto first = [&](size_t i) { return line[i].empty() ? U' ' : line[i][0]; };
    inNumber.assign(n, false);
    bool anyDigit = false;
    for (size_t i = 0; i < n && !anyDigit; ++i) anyDigit = IsDigit(first(i));
    if (!anyDigit) return;  // signs cling to digits only
    // Each cluster's kind, with European digits after an Arabic letter turned Arabic; tags
    // stay Other.
    std::vector<Kind> kinds(n, Kind::Other);
    bool afterArabic = false;
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = first(i);
        if (IsPlaceholder(c)) continue;
        Kind kind = IsNumberLike(c) ? Kind::EuropeanDigit : engine::bidi::KindOf(c);
        if (kind == Kind::ArabicLetter) afterArabic = true;
        if (kind == Kind::LeftToRight || kind == Kind::RightToLeft) afterArabic = false;
        if (kind == Kind::EuropeanDigit && afterArabic) kind = Kind::ArabicDigit;
        kinds[i] = kind;
        inNumber[i] = kind == Kind::EuropeanDigit || kind == Kind::ArabicDigit;
    }
    for (size_t b = 0; b < n;) {
        if (kinds[b] != Kind::Terminator) {
            ++b;
            continue;
        }
        size_t e = b;
        while (e < n && (kinds[e] == Kind::Terminator || IsPlaceholder(first(e)))) ++e;
        size_t before = b;
        while (before > 0 && IsPlaceholder(first(before - 1))) --before;
        const bool touches = (before > 0 && kinds[before - 1] == Kind::EuropeanDigit) ||
                             (e < n && kinds[e] == Kind::EuropeanDigit);
        for (size_t k = b; touches && k < e; ++k) inNumber[k] = kinds[k] == Kind::Terminator;
        b = e;
    }
}

// The tags of the text being processed, and the number parts of the line being reordered,
// for IsRTL.
const TagTable* currentTags = nullptr;
struct LineNumbers {
    const RTLUtils::ClusterLine* line = nullptr;
    std::vector<bool> inNumber;
} currentNumbers;

// Whether the cluster at `index` is part of a number. The reordering reads each line once;
// IsRTL called on its own reads the line it is given.
bool InNumber(int index, const RTLUtils::ClusterLine& line) {
    if (currentNumbers.line == &line) return currentNumbers.inNumber[size_t(index)];
    std::vector<bool> inNumber;
    FindNumbers(line, inNumber);
    return inNumber[size_t(index)];
}

// A tag goes with what it covers: an opening tag takes the direction of the first character
// after it, a closing tag that of the last one before it. Undecided when that is neutral.
CharType TagDirection(int index, const RTLUtils::ClusterLine& line) {
    const Tag* tag = currentTags ? const_cast<TagTable*>(currentTags)->Of(line[size_t(index)][0]) : nullptr;
    if (!tag) return CharType::Undecided;
    const int step = tag->closing ? -1 : +1;
    for (int i = index + step; i >= 0 && i < int(line.size()); i += step) {
        const char32_t c = line[size_t(i)][0];
        if (IsPlaceholder(c)) continue;
        if (InNumber(i, line)) return CharType::LTR;
        return RTLUtils::GetCharType(c);
    }
    return CharType::Undecided;
}

bool HasRtl(std::u32string_view text) { return std::any_of(text.begin(), text.end(), IsStrongRtl); }

// A text that shrinks to fit is wrapped at the largest size of its range at which the wrapped
// lines fit the rectangle, the size its own fitting then settles on; at the smallest when
// none does.
std::string BestFitLines(const std::string& text, const engine::Text& element, int fixedLineSize) {
    const int lo = std::max(1, std::min(element.resizeTextMinSize, element.resizeTextMaxSize));
    const int hi = std::max(1, std::max(element.resizeTextMinSize, element.resizeTextMaxSize));
    std::string lines;
    for (int size = hi; size >= lo; --size) {
        lines = RTLUtils::MakeLines(text, const_cast<engine::Text*>(&element), fixedLineSize, float(size));
        if (element.FitsUnwrapped(lines, size)) break;
    }
    return lines;
}

bool CurrentLanguageIsRtl() {
    const LocalizationManager* manager = LocalizationManager::instance;
    return manager && manager->currentLanguage.isRTL;
}

}  // namespace

CharType RTLUtils::GetCharType(char32_t c) {
    if (IsStrongRtl(c)) return CharType::RTL;
    if (IsLetter(c)) return CharType::LTR;
    return CharType::Undecided;
}

bool RTLUtils::Anchor(const std::string& text) {
    // Tags are not read: the letters of "~<b>~" must not make a Hebrew text left to right.
    TagTable tags;
    for (char32_t c : ProtectTags(ToCodePoints(text), tags)) {
        const CharType type = GetCharType(c);
        if (type != CharType::Undecided) return type == CharType::LTR;
    }
    return true;
}

char32_t RTLUtils::ReverseBrackets(char32_t c) {
    if (ltrAnchor) return c;
    switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '<': return '>';
    case '>': return '<';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    default: return c;
    }
}

std::u32string RTLUtils::WorkOnLetter(bool enter, const Cluster& c) {
    Cluster mirrored = c;
    if (!mirrored.empty()) mirrored[0] = ReverseBrackets(mirrored[0]);
    if (enter) {
        currentLetterLtr = !ltrAnchor;
        reverseLetters.push_back(std::move(mirrored));
        return {};
    }
    currentLetterLtr = ltrAnchor;
    std::u32string out;
    while (!reverseLetters.empty()) {
        out += reverseLetters.back();
        reverseLetters.pop_back();
    }
    out += mirrored;
    return out;
}

bool RTLUtils::IsRTL(int index, const ClusterLine& line, int add) {
    const int last = int(line.size()) - 1;
    // A neutral character looks ahead for the next one that decides; a loop rather than the
    // recursion it is, so long runs of spaces or punctuation cost no stack.
    for (;; index += add) {
        if (index < 0 || index > last) return currentLetterLtr;
        const char32_t c = line[size_t(index)].empty() ? U' ' : line[size_t(index)][0];
        if (IsStrongRtl(c)) return true;
        if (IsPlaceholder(c)) {
            const CharType covered = TagDirection(index, line);
            if (covered != CharType::Undecided) return covered == CharType::RTL;
        }
        if (ltrAnchor) {
            if (mod && IsPlaceholder(c)) return false;
            if (IsLetter(c) || InNumber(index, line) || IsBracket(c)) return false;
            if (index == last || currentLetterLtr) return false;
        } else {
            if (IsBracket(c)) return true;
            if (mod && IsPlaceholder(c)) return false;
            if (IsLetter(c) || InNumber(index, line)) return false;
            if (index == last || !currentLetterLtr) return true;
        }
    }
}

std::string RTLUtils::ShapeArabic(const std::string& text) {
    TagTable tags;
    const std::u32string logical = ProtectTags(ToCodePoints(text), tags);
    const bool rtlBase = !Anchor(text);
    std::u32string out;
    for (std::u32string_view line : SplitLines(logical)) {
        out += engine::bidi::ShapeArabic(line, rtlBase, IsPlaceholder);
        out += '\n';
    }
    if (!out.empty()) out.pop_back();
    return ToUtf8(WriteTagsBack(out, tags));
}

std::string RTLUtils::GetRTLText(const std::string& input, const RTLData& rtlData,
                                 const engine::Ref<engine::Graphic>& element) {
    if (input.empty()) return "";
    mod = false;
    reverseLetters.clear();
    ltrAnchor = rtlData.forceRTL ? false : rtlData.forceLTR ? true : Anchor(input);
    currentLetterLtr = ltrAnchor;

    std::u32string text = ToCodePoints(input);
    if (text.empty()) return "";
    if (text.front() == '~' && text.back() == '~') mod = true;

    TagTable tags;
    text = ProtectTags(text, tags);
    // Joined before measuring, so lines are wrapped with the letters that will be drawn; the
    // letters on both sides of a tag join.
    {
        std::u32string shaped;
        shaped.reserve(text.size());
        for (std::u32string_view line : SplitLines(text)) {
            shaped += engine::bidi::ShapeArabic(line, !ltrAnchor, IsPlaceholder);
            shaped += '\n';
        }
        shaped.pop_back();
        text = std::move(shaped);
    }

    engine::Text* textElement = AsText(element);
    if (element) {
        if (rtlData.align) FixAlignment(element, ltrAnchor);
        if (rtlData.lines) {
            const bool bestFit = textElement && textElement->resizeTextForBestFit;
            if (bestFit && rtlData.fixedFontSize <= 0 && CurrentLanguageIsRtl())
                text = ToCodePoints(BestFitLines(ToUtf8(text), *textElement, rtlData.fixedLineSize));
            else if (!bestFit || CurrentLanguageIsRtl())
                text = ToCodePoints(MakeLines(ToUtf8(text), element, rtlData.fixedLineSize, rtlData.fixedFontSize));
        } else if (rtlData.removeLines) {
            std::replace(text.begin(), text.end(), U'\n', U' ');
        }
    }
    // The element must not wrap reordered lines again: a re-wrapped reversed line would put
    // its words in the wrong order.
    if (textElement) textElement->keepLines = !ltrAnchor || HasRtl(text);

    text = PairTagsByLine(text, tags);

    currentTags = &tags;
    std::u32string out;
    out.reserve(text.size());
    const std::vector<std::u32string_view> lines = SplitLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const ClusterLine line = ToClusters(lines[n]);
        currentNumbers.line = &line;
        FindNumbers(line, currentNumbers.inNumber);
        currentLetterLtr = ltrAnchor;
        if (ltrAnchor) {
            for (int i = 0; i < int(line.size()); ++i) out += WorkOnLetter(IsRTL(i, line, +1), line[size_t(i)]);
        } else {
            for (int i = int(line.size()) - 1; i >= 0; --i) out += WorkOnLetter(!IsRTL(i, line, -1), line[size_t(i)]);
        }
        while (!reverseLetters.empty()) {
            out += reverseLetters.back();
            reverseLetters.pop_back();
        }
        if (n + 1 < lines.size()) out += '\n';
    }
    currentLetterLtr = ltrAnchor;
    currentTags = nullptr;
    currentNumbers.line = nullptr;
    return ToUtf8(RestoreTags(out, tags));
}

void RTLUtils::SetRTLText(const std::string& text, const RTLData& rtlData, const engine::Ref<engine::Graphic>& element) {
    engine::Text* textElement = AsText(element);
    if (!textElement) return;
    const std::string visual = GetRTLText(text, rtlData, element);
    textElement->text = visual;
}

void RTLUtils::Aligned(bool ltr, const engine::Ref<engine::Graphic>& element) { FixAlignment(element, ltr); }

void RTLUtils::FixAlignment(const engine::Ref<engine::Graphic>& element, bool ltr) {
    engine::Text* text = AsText(element);
    if (!text) return;
    using A = engine::TextAnchor;
    const int anchor = int(text->alignment);
    const int column = anchor % 3, row = anchor / 3;
    if (column == 1) return;
    if (!ltr && column == 0) text->alignment = A(row * 3 + 2);
    if (ltr && column == 2) text->alignment = A(row * 3);
}

std::string RTLUtils::MakeLines(const std::string& text, const engine::Ref<engine::Graphic>& element, int fixedSize,
                                float fixedFontSize) {
    const engine::Text* element_ = AsText(element);
    if (!element_ || !element_->font) return text;
    const float width = fixedSize >= 0 ? float(fixedSize) : element_->transform().rect().width + float(fixedSize) + 1;
    if (width == 0) return text;
    const int size = fixedFontSize > 0 ? int(fixedFontSize) : element_->fontSize;
    if (size <= 0) return text;

    // Greedy: a word goes on the line when the line with it still fits; otherwise it starts
    // the next line, in place of the space before it. A word wider than the line stays whole.
    std::string out;
    out.reserve(text.size() + 8);
    size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string::npos) paragraphEnd = text.size();
        std::string line;
        size_t wordStart = paragraphStart;
        while (wordStart < paragraphEnd) {
            size_t space = text.find(' ', wordStart);
            const size_t wordEnd = space == std::string::npos || space >= paragraphEnd ? paragraphEnd : space + 1;
            const std::string_view word(text.data() + wordStart, wordEnd - wordStart);
            std::string candidate = line;
            candidate += word;
            if (!line.empty() && element_->MeasureLineWidth(candidate, size) > width) {
                if (line.back() == ' ') line.pop_back();
                out += line;
                out += '\n';
                line.assign(word);
            } else {
                line = std::move(candidate);
            }
            wordStart = wordEnd;
        }
        out += line;
        if (paragraphEnd == text.size()) break;
        out += '\n';
        paragraphStart = paragraphEnd + 1;
    }
    return out;
}

}  // namespace MeboCore
