/*
 * Reads the level catalogue and the dictionary from JSON text. A catalogue goes through simdjson
 * first; any doubt there sends the whole text to a streaming parse that fills the records token by
 * token, and a repeated member or a failure other than a passed limit sends it on to the general
 * JSON reader, whose verdict stands. The record is cleared before each retry, so half-read entries
 * cannot mix with the next attempt. The dictionary has just the simdjson way and the general
 * reader. Each way of reading a catalogue keeps the same bounds on bytes, sub-chapters, levels and
 * words.
 */
#include "core/CatalogueReader.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <vector>

#include "engine/core/Log.h"

namespace core {
namespace {

using json = nlohmann::json;

// The record member the next value of an object belongs to.
enum class Member {
    // Also the resting state of an object between two members, which Done restores after each
    // value.
    Unknown,
    // LevelData
    Version,
    TotalLevels,
    AllWordsAmount,
    Parts,
    Levels,
    // SubChapter
    Name,
    NumLevels,
    // Level
    Letters,
    Answers,
    ValidWords,
    // SubChapter and Level
    Id,
};

// The kind of container a scope stands for. WordList serves both answers and validWords;
// Handler::words_ holds which of the two is being filled.
enum class Frame { Root, PartList, Part, LevelList, Level, WordList };

// Objects track a pending member, arrays count their elements; Done, Fail and UnknownMember all
// branch on this, so a new object frame has to be added here.
bool IsObject(Frame f) {
    return f == Frame::Root || f == Frame::Part || f == Frame::Level;
}

// The same name can mean something in one frame and nothing in another: "id" is known in a part
// and a level, but at the root it gives Unknown and its value is skipped.
Member MemberOf(Frame frame, std::string_view name) {
    switch (frame) {
        case Frame::Root:
            if (name == "version") return Member::Version;
            if (name == "total_levels") return Member::TotalLevels;
            if (name == "all_words_amount") return Member::AllWordsAmount;
            if (name == "parts") return Member::Parts;
            if (name == "levels") return Member::Levels;
            break;
        case Frame::Part:
            if (name == "name") return Member::Name;
            if (name == "id") return Member::Id;
            if (name == "num_levels") return Member::NumLevels;
            break;
        case Frame::Level:
            if (name == "letters") return Member::Letters;
            if (name == "id") return Member::Id;
            if (name == "answers") return Member::Answers;
            if (name == "validWords") return Member::ValidWords;
            break;
        default:
            break;
    }
    return Member::Unknown;
}

// One open container. Inside the first word of the fourth level's answers the stack is Root
// (member Levels), LevelList (count 3), Level (member Answers), WordList (count 0).
struct Scope {
    Frame frame;
    Member member = Member::Unknown;  // objects: the member whose value comes next
    std::string key;                  // objects: its name, for messages
    std::size_t count = 0;            // arrays: elements completed so far
    std::vector<std::string> seen;    // objects: member names so far, to notice one given twice
};

// nlohmann's SAX interface, one call per token in document order (static dispatch).
class Handler {
  public:
    explicit Handler(LevelData& out) : out_(out) {}

    std::string error;
    // Set by key as it ends the parse, with no error text; ReadLevelDataStreaming then reads the
    // text again from the start.
    bool repeatedMember = false;
    bool limitHit = false;  // a bound was passed: final, whatever a later member would say

    bool null() {
        if (skip_ > 0) return true;
        // In an object null means "missing": the member keeps its default.
        if (!stack_.empty() && IsObject(stack_.back().frame)) return Done();
        // A list element or the root itself has no default to fall back on, so null is refused
        // there.
        return Mismatch("null");
    }
    bool boolean(bool) { return Untyped("boolean"); }
    // No record field takes a fraction, so 3.0 fails in an integer member even though its value is
    // whole.
    bool number_float(json::number_float_t, const json::string_t&) { return Untyped("number"); }
    bool binary(json::binary_t&) { return Untyped("binary"); }

    bool number_integer(json::number_integer_t value) { return Integer(value); }
    // The parser reports non-negative integers here and negative ones through number_integer; both
    // end up in Integer.
    bool number_unsigned(json::number_unsigned_t value) {
        // A value above the signed 64-bit maximum would change in the cast below, so it is settled
        // here with the same choices that Integer makes.
        if (value > static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            // Inside a skipped value nothing is recorded; Done is called only when the number
            // itself is the unknown member's value.
            if (skip_ > 0 || UnknownMember()) return skip_ > 0 || Done();
            if (!IntegerTarget()) return Mismatch("integer");
            return OutOfRange(std::to_string(value));
        }
        return Integer(static_cast<std::int64_t>(value));
    }

    bool string(json::string_t& value) {
        if (skip_ > 0) return true;
        // Ask for the target once per string: in a word list the call itself counts and appends a
        // word.
        if (std::string* target = StringTarget()) {
            *target = std::move(value);
            return Done();
        }
        // StringTarget also gives null once the word limit is passed; the counter tells that apart
        // from a string in the wrong place.
        if (wordCount_ > kMaxCatalogueWords)
            return OverLimit(engine::Cat("more than ", kMaxCatalogueWords, " answers and valid words"));
        if (UnknownMember()) return Done();
        return Mismatch("string");
    }

    bool start_object(std::size_t) {
        // Containers inside a skipped value are only counted, so that the matching end can be told
        // from the inner ones.
        if (skip_ > 0) return ++skip_, true;
        if (stack_.empty()) return Push(Frame::Root);
        switch (stack_.back().frame) {
            case Frame::PartList:
                // Tested before the append, so a list of exactly the limit passes and the next
                // entry fails.
                if (out_.parts.size() >= kMaxCatalogueParts)
                    return OverLimit(engine::Cat("more than ", kMaxCatalogueParts, " sub-chapters"));
                // The record exists before its members arrive; the target methods reach it as
                // parts.back() until its object ends.
                out_.parts.emplace_back();
                return Push(Frame::Part);
            case Frame::LevelList:
                if (out_.levels.size() >= kMaxCatalogueLevels)
                    return OverLimit(engine::Cat("more than ", kMaxCatalogueLevels, " levels"));
                out_.levels.emplace_back();
                return Push(Frame::Level);
            default:
                break;
        }
        // Starts skipping. For "x": [1, {"y": 2}] with x unknown, skip_ goes 1, 2, 1, 0, and the
        // step to 0 completes the member x.
        if (UnknownMember()) return skip_ = 1, true;
        return Mismatch("object");
    }

    bool start_array(std::size_t) {
        if (skip_ > 0) return ++skip_, true;
        if (stack_.empty()) return Mismatch("array");
        // Push may move the stack's storage, so top must not be used after it; here each Push is
        // the last thing done.
        const Scope& top = stack_.back();
        // A member given twice takes its last value, as in a value tree.
        if (top.frame == Frame::Root && top.member == Member::Parts) {
            out_.parts.clear();
            return Push(Frame::PartList);
        }
        if (top.frame == Frame::Root && top.member == Member::Levels) {
            out_.levels.clear();
            return Push(Frame::LevelList);
        }
        if (top.frame == Frame::Level &&
            (top.member == Member::Answers || top.member == Member::ValidWords)) {
            Level& level = out_.levels.back();
            // Points into the newest level. No level can be appended while its word list is open,
            // so the pointer holds until the list ends.
            words_ = top.member == Member::Answers ? &level.answers : &level.validWords;
            words_->clear();
            return Push(Frame::WordList);
        }
        if (UnknownMember()) return skip_ = 1, true;
        return Mismatch("array");
    }

    bool end_object() { return End(); }
    bool end_array() { return End(); }

    bool key(json::string_t& name) {
        if (skip_ > 0) return true;
        // A key arrives only inside an object, and outside skipped values each open object has a
        // scope, so the stack is not empty here.
        Scope& top = stack_.back();
        // Only a value tree can let a later value replace an earlier one of any type: stop here
        // and let it read the text.
        if (std::find(top.seen.begin(), top.seen.end(), name) != top.seen.end()) {
            repeatedMember = true;
            return false;
        }
        top.seen.push_back(name);
        top.member = MemberOf(top.frame, name);
        // The name is moved last, because seen and MemberOf still need it above.
        top.key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // Keeps a message that is already there; returning false makes the parse end as failed.
        if (error.empty()) error = e.what();
        return false;
    }

  private:
    bool Push(Frame frame) {
        // Only the frame is given: the member starts as Unknown, the count at 0 and the seen names
        // empty.
        stack_.push_back({frame});
        return true;
    }

    bool End() {
        if (skip_ > 0) {
            // Only the end that brings the count to 0 closes the unknown member's own value; inner
            // ends just step back out.
            if (--skip_ == 0) return Done();
            return true;
        }
        // Popped before Done, so that the finished container counts as one value of its parent.
        // After the root is popped the stack is empty and Done has nothing to update.
        stack_.pop_back();
        return Done();
    }

    // One value is complete: count it in its array, or clear its object's pending member.
    bool Done() {
        if (!stack_.empty()) {
            Scope& top = stack_.back();
            if (IsObject(top.frame))
                top.member = Member::Unknown;
            else
                ++top.count;
        }
        return true;
    }

    // The value belongs to a member no record field takes: it is skipped.
    bool UnknownMember() const {
        // Array scopes keep Member::Unknown too, so without the frame test a wrong element in a
        // list would be skipped instead of refused.
        return !stack_.empty() && IsObject(stack_.back().frame) && stack_.back().member == Member::Unknown;
    }

    // For types that no field takes: passed over in an unknown member, an error anywhere else.
    bool Untyped(const char* type) {
        if (skip_ > 0) return true;
        if (UnknownMember()) return Done();
        return Mismatch(type);
    }

    bool Integer(std::int64_t value) {
        if (skip_ > 0) return true;
        if (std::int32_t* target = IntegerTarget()) {
            // Compared in 64 bits before narrowing: 2147483648 is one too many and is reported,
            // where a bare cast would change it.
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                return OutOfRange(std::to_string(value));
            }
            *target = static_cast<std::int32_t>(value);
            return Done();
        }
        if (UnknownMember()) return Done();
        return Mismatch("integer");
    }

    // Where the current string goes, or null when this place takes none. In a word list it has an
    // effect: it counts the word and appends an empty one for the caller to fill.
    std::string* StringTarget() {
        if (stack_.empty()) return nullptr;
        const Scope& top = stack_.back();
        if (top.frame == Frame::WordList) {
            // Counts before appending, so the word after the last allowed one never reaches the
            // list, and wordCount_ stays above the limit as the sign for string().
            if (++wordCount_ > kMaxCatalogueWords) return nullptr;
            return &words_->emplace_back();
        }
        if (top.frame == Frame::Root && top.member == Member::Version) return &out_.version;
        if (top.frame == Frame::Part && top.member == Member::Name) return &out_.parts.back().name;
        if (top.frame == Frame::Level && top.member == Member::Letters) return &out_.levels.back().letters;
        return nullptr;
    }

    // Unlike StringTarget this changes nothing, so number_unsigned can call it just to test the
    // place.
    std::int32_t* IntegerTarget() {
        if (stack_.empty()) return nullptr;
        const Scope& top = stack_.back();
        switch (top.frame) {
            case Frame::Root:
                if (top.member == Member::TotalLevels) return &out_.total_levels;
                if (top.member == Member::AllWordsAmount) return &out_.all_words_amount;
                break;
            case Frame::Part:
                if (top.member == Member::Id) return &out_.parts.back().id;
                if (top.member == Member::NumLevels) return &out_.parts.back().num_levels;
                break;
            case Frame::Level:
                if (top.member == Member::Id) return &out_.levels.back().id;
                break;
            default:
                break;
        }
        return nullptr;
    }

    // What the place of the current value takes, for messages.
    const char* Expected() const {
        if (stack_.empty()) return "expected an object";
        const Scope& top = stack_.back();
        if (top.frame == Frame::PartList || top.frame == Frame::LevelList) return "expected an object";
        if (top.frame == Frame::WordList) return "expected a string";
        switch (top.member) {
            case Member::Version:
            case Member::Name:
            case Member::Letters:
                return "expected a string";
            case Member::Parts:
            case Member::Levels:
            case Member::Answers:
            case Member::ValidWords:
                return "expected an array";
            // The members left are the integer ones; Unknown does not get here, because callers
            // pass over such values before they report a mismatch.
            default:
                return "expected an integer";
        }
    }

    bool OverLimit(const std::string& what) {
        // Makes ReadLevelDataStreaming return this error at once instead of reparsing the text.
        limitHit = true;
        return Fail(what);
    }

    bool Mismatch(const char* got) { return Fail(engine::Cat(Expected(), ", got ", got)); }
    bool OutOfRange(const std::string& number) {
        return Fail(engine::Cat("number ", number, " is out of range"));
    }

    // The member path of the current value ("levels[3].answers[0]"), built only on failure.
    bool Fail(const std::string& what) {
        std::string path;
        // Outermost scope first. Since count holds completed elements, it is also the index of the
        // current one: Root, LevelList with count 3, Level and WordList with count 0 give
        // levels[3].answers[0].
        for (const Scope& s : stack_) {
            if (IsObject(s.frame))
                path += (path.empty() ? "" : ".") + s.key;
            else
                path += engine::Cat("[", s.count, "]");
        }
        // The path is empty when the root value itself is wrong, as no scope is open yet; then the
        // message stands alone.
        error = path.empty() ? what : engine::Cat("member '", path, "': ", what);
        return false;
    }

    LevelData& out_;
    // Innermost container last. Containers inside skipped values are not on it; skip_ alone keeps
    // track of them.
    std::vector<Scope> stack_;
    // Set by start_array just before it pushes a WordList, and meaningful only while that scope is
    // on top.
    std::vector<std::string>* words_ = nullptr;
    int skip_ = 0;  // nesting inside a value that no member takes
    // Runs over both lists of all levels and is never reset, so one Handler serves one parse.
    std::size_t wordCount_ = 0;
};

// The bounds the streaming reader keeps while it reads, for a catalogue the value tree filled.
bool WithinLimits(const LevelData& data, std::string* error) {
    std::size_t words = 0;
    // The word limit holds for the whole catalogue, both lists of all levels added up, not for
    // each level.
    for (const Level& level : data.levels) words += level.answers.size() + level.validWords.size();
    std::string why;
    if (data.parts.size() > kMaxCatalogueParts)
        why = engine::Cat("more than ", kMaxCatalogueParts, " sub-chapters");
    else if (data.levels.size() > kMaxCatalogueLevels)
        why = engine::Cat("more than ", kMaxCatalogueLevels, " levels");
    else if (words > kMaxCatalogueWords)
        why = engine::Cat("more than ", kMaxCatalogueWords, " answers and valid words");
    else
        return true;
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

bool ReadLevelDataStreaming(std::string_view text, LevelData& out, std::string* error) {
    if (text.size() > kMaxCatalogueBytes) {
        if (error)
            *error = engine::Cat("JSON text of ", text.size(), " bytes is over the limit of ",
                                 kMaxCatalogueBytes);
        return false;
    }
    Handler handler(out);
    bool ok = false;
    try {
        // A handler method that returns false ends the parse with false and no exception, so ok
        // covers refusals by the handler as well as syntax errors.
        ok = json::sax_parse(text.data(), text.data() + text.size(), &handler);
    } catch (const json::exception& e) {
        handler.error = e.what();
    }
    if (!ok && handler.limitHit) {
        if (error) *error = handler.error;
        return false;
    }
    // A member given twice, or a failure that a later value of the same member might undo: the
    // value tree decides, so both readers always agree (both cases are rare, the cost is a reparse).
    if (!ok || handler.repeatedMember) {
        // Drops what the aborted pass had filled in, so the second reading starts from defaults.
        out = LevelData{};
        engine::JsonLimits limits;
        limits.maxBytes = kMaxCatalogueBytes;
        // On this way the error comes from the second reading, and the handler's own message is
        // dropped. The limits are checked only once the record is complete.
        return engine::Json::FromJson(text, out, error, limits) && WithinLimits(out, error);
    }
    return ok;
}

namespace {
namespace dom = simdjson::dom;

// The same records from a simdjson document. Any departure from what the streaming reader
// accepts answers false, and the streaming reader then has the last word.
class Filler {
    // Which known members an object has given so far: one given twice is left to the readers
    // that let its last value win.
    struct Seen {
        // One bit per position in the known list, so the list must be the same at each call for
        // one object.
        unsigned bits = 0;
        // False only for the second sight of a known name. With {"name", "id", "num_levels"}, "id"
        // owns the bit of value 2: the first "id" sets it, the second finds it set. Unknown names
        // may repeat.
        bool First(std::string_view key, std::initializer_list<std::string_view> known) {
            unsigned bit = 1;
            for (const std::string_view name : known) {
                if (key == name) {
                    if (bits & bit) return false;
                    bits |= bit;
                    return true;
                }
                bit <<= 1;
            }
            return true;
        }
    };

  public:
    bool Root(dom::element root, LevelData& out) {
        dom::object object;
        // get() answers with an error code, where zero is success, so a true condition means the
        // value has another type. The same pattern is used throughout this class.
        if (root.get_object().get(object)) return false;
        Seen seen;
        for (const auto field : object) {
            const dom::element v = field.value;
            const std::string_view key = field.key;
            // Runs before the null test, so a null counts as an appearance too: "version": null
            // and later "version": "2" goes to the other readers. A member handled below must also
            // be in this list, or its repeat would go unnoticed.
            if (!seen.First(key, {"version", "total_levels", "all_words_amount", "parts", "levels"})) return false;
            if (v.is_null()) continue;  // a null member keeps its default
            if (key == "version") {
                if (!String(v, out.version)) return false;
            } else if (key == "total_levels") {
                if (!Integer(v, out.total_levels)) return false;
            } else if (key == "all_words_amount") {
                if (!Integer(v, out.all_words_amount)) return false;
            } else if (key == "parts") {
                if (!Parts(v, out.parts)) return false;
            } else if (key == "levels") {
                if (!Levels(v, out.levels)) return false;
            }
        }
        return true;
    }

  private:
    static bool String(dom::element v, std::string& out) {
        std::string_view s;
        if (v.get_string().get(s)) return false;
        // Copied, because the view points into memory that belongs to the parser and ends with it.
        out.assign(s.data(), s.size());
        return true;
    }

    static bool Integer(dom::element v, int32_t& out) {
        // simdjson reports INT64 for integers that fit 64 signed bits and UINT64 only for larger
        // ones, so no value in the 32-bit range is lost here.
        if (v.type() != dom::element_type::INT64) return false;  // floats, big or unsigned-only numbers
        const int64_t n = int64_t(v);
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(n);
        return true;
    }

    bool Words(dom::element v, std::vector<std::string>& out) {
        dom::array array;
        if (v.get_array().get(array)) return false;
        out.clear();
        // Capped at the limit, so an overlong list cannot claim storage for words that the loop
        // would refuse.
        out.reserve(std::min<std::size_t>(array.size(), kMaxCatalogueWords));
        for (const dom::element w : array) {
            // Counts across all calls, so the limit applies to the whole catalogue, as in the
            // streaming reader.
            if (++words_ > kMaxCatalogueWords) return false;
            std::string_view s;
            if (w.get_string().get(s)) return false;
            out.emplace_back(s);
        }
        return true;
    }

    static bool Parts(dom::element v, std::vector<SubChapter>& out) {
        dom::array array;
        if (v.get_array().get(array)) return false;
        out.clear();
        out.reserve(std::min<std::size_t>(array.size(), kMaxCatalogueParts));
        for (const dom::element e : array) {
            dom::object object;
            // The limit is tested before the append, so a full list is accepted and one more entry
            // is not.
            if (out.size() >= kMaxCatalogueParts || e.get_object().get(object)) return false;
            SubChapter& part = out.emplace_back();
            Seen seen;
            for (const auto field : object) {
                const dom::element m = field.value;
                if (!seen.First(field.key, {"name", "id", "num_levels"})) return false;
                if (m.is_null()) continue;
                if (field.key == "name") {
                    if (!String(m, part.name)) return false;
                } else if (field.key == "id") {
                    if (!Integer(m, part.id)) return false;
                } else if (field.key == "num_levels") {
                    if (!Integer(m, part.num_levels)) return false;
                }
            }
        }
        return true;
    }

    // Not static, unlike Parts, because Words adds to this object's word count.
    bool Levels(dom::element v, std::vector<Level>& out) {
        dom::array array;
        if (v.get_array().get(array)) return false;
        out.clear();
        out.reserve(std::min<std::size_t>(array.size(), kMaxCatalogueLevels));
        for (const dom::element e : array) {
            dom::object object;
            if (out.size() >= kMaxCatalogueLevels || e.get_object().get(object)) return false;
            // The reference holds for this round of the loop only; the next append may move the
            // entries.
            Level& level = out.emplace_back();
            Seen seen;
            for (const auto field : object) {
                const dom::element m = field.value;
                if (!seen.First(field.key, {"letters", "id", "answers", "validWords"})) return false;
                if (m.is_null()) continue;
                if (field.key == "letters") {
                    if (!String(m, level.letters)) return false;
                } else if (field.key == "id") {
                    if (!Integer(m, level.id)) return false;
                } else if (field.key == "answers") {
                    if (!Words(m, level.answers)) return false;
                } else if (field.key == "validWords") {
                    if (!Words(m, level.validWords)) return false;
                }
            }
        }
        return true;
    }

    // Starts at 0 and is never reset, so each document needs a Filler of its own.
    std::size_t words_ = 0;
};

// Nesting of a value (a scalar is 0), stopping once it passes `limit`.
int DepthOf(dom::element v, int limit) {
    // Ends the recursion on deep input. The result is then cut short, but at limit + 1 it still
    // shows that the limit was passed: with limit 0, [[1]] gives 1 instead of 2.
    if (limit < 0) return 0;
    int deepest = 0;
    if (v.is_array()) {
        for (const dom::element e : dom::array(v)) deepest = std::max(deepest, DepthOf(e, limit - 1));
        return deepest + 1;
    }
    if (v.is_object()) {
        for (const auto field : dom::object(v)) deepest = std::max(deepest, DepthOf(field.value, limit - 1));
        return deepest + 1;
    }
    return 0;
}

// Parses `text` with simdjson; false (nothing said) on any error.
bool ParseDocument(dom::parser& parser, std::string_view text, bool padded, dom::element& root) {
    // With padded true the caller promises the readable bytes that simdjson needs after the text,
    // and it parses in place; otherwise it may make a padded copy. The error code of get is zero
    // on success, hence the negation.
    return !parser.parse(text.data(), text.size(), !padded).get(root);
}
}  // namespace

bool ReadLevelDataFast(std::string_view text, LevelData& out, bool padded) {
    if (text.size() > kMaxCatalogueBytes) return false;
    // root refers to memory inside parser, so the parser has to live until Filler has copied all
    // it needs.
    dom::parser parser;
    dom::element root;
    if (!ParseDocument(parser, text, padded, root)) return false;
    Filler filler;
    // A false gives no reason and may leave out partly filled; ReadLevelData clears it before the
    // next try.
    return filler.Root(root, out);
}

bool ReadLevelData(std::string_view text, LevelData& out, std::string* error, bool padded) {
    if (ReadLevelDataFast(text, out, padded)) return true;
    // The failed try may have left entries behind, and members missing from the text would keep
    // them.
    out = {};
    return ReadLevelDataStreaming(text, out, error);
}

bool ReadExtraData(std::string_view text, ExtraData& out, std::string* error, bool padded) {
    const engine::JsonLimits limits;
    // A longer text skips simdjson and goes straight to the general reader at the end.
    if (text.size() <= limits.maxBytes) {
        dom::parser parser;
        dom::element root;
        dom::object object;
        if (ParseDocument(parser, text, padded, root) && !root.get_object().get(object)) {
            bool ok = true;
            // Collected in a copy, so out is untouched if a later member makes this way give up
            // and the general reader takes over.
            std::string data = out.data;
            // Goes through all members even after "data" is found: a later one may replace it, and
            // the depth of each counts. With a maxDepth of 10, a value nested 8 deep passes and
            // one nested 9 deep does not.
            for (const auto field : object) {
                // The record reader's depth limit counts the root object; stay clear of it.
                if (DepthOf(field.value, limits.maxDepth) + 1 >= limits.maxDepth) ok = false;
                // Once ok is false no later member can set it back, so the result of the loop is
                // settled.
                if (!ok || field.key != "data") continue;
                // A member given twice counts once, with its last value (null: the default).
                std::string_view s;
                if (field.value.is_null())
                    data = out.data;
                else if (field.value.get_string().get(s))
                    ok = false;
                else
                    data.assign(s.data(), s.size());
            }
            if (ok) {
                // Written only after the whole object has passed. Without a "data" member this
                // puts back the value out came with.
                out.data = std::move(data);
                return true;
            }
        }
    }
    // Reached for a text that is too long, does not parse, has no object at its root, nests too
    // deep or holds a "data" that is neither string nor null; this reader gives the verdict and
    // the error text.
    return engine::Json::FromJson(text, out, error);
}

}  // namespace core
