#include "core/Ledger.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Cash.h"
#include "core/Prefs.h"
#include "engine/core/Log.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/services/Printable.h"

namespace core {
namespace {
using engine::Cat;
using engine::PlayerPrefs;

constexpr std::string_view kCurrencyNames[] = {"coins", "cash", "tokens"};
constexpr std::string_view kReasonNames[] = {
    "opening",     "repair",     "restore",          "script",      "level_reward",  "level_video",
    "bonus_words", "daily_gift", "free_coin_video",  "praise",      "purchase",      "coin_offer_wall",
    "hint",        "level_cash", "level_cash_video", "invite_code", "invite_reward", "token_offer_wall",
    "daily_puzzle",
};
static_assert(std::size(kReasonNames) == static_cast<std::size_t>(LedgerReason::DailyPuzzle) + 1,
              "a name for every reason");
constexpr int kSequenceDigits = 10;
constexpr std::size_t kMaxProduct = 64;
constexpr std::size_t kMaxReason = 40;

std::size_t Index(Currency c) {
    return static_cast<std::size_t>(c);
}

std::optional<Currency> CurrencyNamed(std::string_view name) {
    for (const Currency c : kCurrencies)
        if (kCurrencyNames[Index(c)] == name) return c;
    return std::nullopt;
}

template <class T>
bool ParseWhole(std::string_view text, T* out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc{} && end == text.data() + text.size();
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

bool ValidReason(std::string_view r) {
    if (r.empty() || r.size() > kMaxReason) return false;
    for (const char c : r)
        if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
    return true;
}

// Product ids are printable ASCII without the row separator.
bool ValidProduct(std::string_view p) {
    if (p.size() > kMaxProduct) return false;
    for (const char c : p)
        if (c < 0x21 || c > 0x7e || c == '|') return false;
    return true;
}

std::string SequenceKey(std::string_view prefix, int64_t sequence) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*lld", kSequenceDigits, static_cast<long long>(sequence));
    return Cat(prefix, digits);
}

// The number of a row key; nothing when the rest of the key is not kSequenceDigits digits.
std::optional<int64_t> SequenceOf(std::string_view key) {
    const std::string_view digits = key.substr(Ledger::kRowPrefix.size());
    int64_t n = 0;
    if (digits.size() != kSequenceDigits || !ParseWhole(digits, &n) || n < 0) return std::nullopt;
    return n;
}

std::string Units(Currency c, int64_t amount) {
    return c == Currency::Cash ? cash::CentsText(amount) : std::to_string(amount);
}

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}
}  // namespace

std::string_view CurrencyName(Currency c) {
    return kCurrencyNames[Index(c)];
}
std::string_view ReasonName(LedgerReason r) {
    return kReasonNames[static_cast<std::size_t>(r)];
}

bool IsAdjustment(std::string_view reason) {
    return reason == ReasonName(LedgerReason::Opening) || reason == ReasonName(LedgerReason::Repair) ||
           reason == ReasonName(LedgerReason::Restore) || reason == ReasonName(LedgerReason::Script);
}

int64_t LedgerUnits(Currency c, double stored) {
    switch (c) {
        case Currency::Coins:
            return static_cast<int64_t>(stored);
        case Currency::Cash:
            return cash::ToCents(stored);
        case Currency::Tokens:
            // Tokens come whole from the offer wall; 2^53 keeps every whole number exact.
            if (!std::isfinite(stored) || std::fabs(stored) > 9007199254740992.0) {
                engine::Log::Error(
                    Cat("Ledger: a token balance of ", stored, " is out of range; counted as 0"));
                return 0;
            }
            return std::llround(stored);
    }
    return 0;
}

std::string LedgerRow::ToText() const {
    std::string levelText;
    if (level) levelText = Cat(level->world, "_", level->subWorld, "_", level->level);
    return Cat(time, "|", CurrencyName(currency), "|", amount, "|", balance, "|", reason, "|", levelText, "|",
               product);
}

std::optional<LedgerRow> LedgerRow::Parse(int64_t sequence, std::string_view text) {
    const auto fields = Split(text, '|');
    if (fields.size() != 7) return std::nullopt;
    LedgerRow row;
    row.sequence = sequence;
    const auto currency = CurrencyNamed(fields[1]);
    if (!ParseWhole(fields[0], &row.time) || row.time < 0 || !currency ||
        !ParseWhole(fields[2], &row.amount) || !ParseWhole(fields[3], &row.balance) ||
        !ValidReason(fields[4]) || !ValidProduct(fields[6]))
        return std::nullopt;
    row.currency = *currency;
    row.reason = std::string(fields[4]);
    if (!fields[5].empty()) {
        const auto parts = Split(fields[5], '_');
        LevelPosition p;
        if (parts.size() != 3 || !ParseWhole(parts[0], &p.world) || !ParseWhole(parts[1], &p.subWorld) ||
            !ParseWhole(parts[2], &p.level) || p.world < 0 || p.subWorld < 0 || p.level < 0)
            return std::nullopt;
        row.level = p;
    }
    row.product = std::string(fields[6]);
    return row;
}

std::string LedgerRow::ToJson() const {
    // Cash goes out as a decimal number text, so no binary rounding enters between the row and the
    // reader.
    std::string timeText = "1970-01-01T00:00:00Z";
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    char buffer[32];
    if (gmtime_r(&t, &tm) && std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm) > 0)
        timeText = buffer;
    std::string out =
        Cat("{\"time\":\"", timeText, "\",\"currency\":\"", CurrencyName(currency),
            "\",\"amount\":", Units(currency, amount), ",\"balance\":", Units(currency, balance),
            ",\"reason\":", nlohmann::json(reason).dump());
    if (level) out += Cat(",\"level\":\"", level->world, " ", level->subWorld, " ", level->level, "\"");
    if (!product.empty()) out += ",\"product\":" + nlohmann::json(product).dump();
    return out + "}";
}

void Ledger::Sync() {
    const uint64_t generation = PlayerPrefs::Generation();
    if (generation == generation_) return;
    generation_ = generation;
    next_ = 1;
    totals_ = {};
    hasRows_ = {};
    for (const std::string& key : PlayerPrefs::KeysWithPrefix(kRowPrefix)) {
        const auto sequence = SequenceOf(key);
        const std::string text = PlayerPrefs::GetString(key, "\x01");
        const auto row = sequence ? LedgerRow::Parse(*sequence, text) : std::nullopt;
        if (sequence) next_ = std::max(next_, *sequence + 1);
        if (!row) {
            // Kept under another key for whoever looks into it; the balance stays as stored and
            // Check covers the amount with a repair row.
            const std::string aside = Cat(kDamagedPrefix, key.substr(kRowPrefix.size()));
            engine::Log::Error(Cat("Ledger: row '", engine::Printable(key, 60), "' cannot be read ('",
                                   engine::Printable(text, 120), "'); moved to '",
                                   engine::Printable(aside, 60), "', the balance is kept as stored"));
            PlayerPrefs::SetString(aside, text);
            PlayerPrefs::DeleteKey(key);
            wrote_ = true;
            continue;
        }
        CurrencyTotals& t = totals_[row->currency];
        if (IsAdjustment(row->reason))
            t.carried += row->amount;
        else if (row->amount >= 0)
            t.earned += row->amount;
        else
            t.spent -= row->amount;
        hasRows_[Index(row->currency)] = true;
    }
}

void Ledger::Append(Currency c, int64_t amount, int64_t balance, LedgerReason reason,
                    const std::optional<LevelPosition>& level, std::string product) {
    if (!ValidProduct(product)) {
        engine::Log::Warning(Cat("Ledger: product id '", engine::Printable(product, 60), "' is not stored"));
        product.clear();
    }
    LedgerRow row;
    row.sequence = next_++;
    row.time = Now();
    row.currency = c;
    row.amount = amount;
    row.balance = balance;
    row.reason = std::string(ReasonName(reason));
    row.level = level;
    row.product = std::move(product);
    PlayerPrefs::SetString(SequenceKey(kRowPrefix, row.sequence), row.ToText());
    wrote_ = true;
    CurrencyTotals& t = totals_[c];
    if (IsAdjustment(row.reason))
        t.carried += amount;
    else if (amount >= 0)
        t.earned += amount;
    else
        t.spent -= amount;
    hasRows_[Index(c)] = true;
}

void Ledger::Record(Currency c, int64_t before, int64_t after, const LedgerNote& note) {
    Sync();
    const int64_t sum = totals_[c].Balance();
    if (sum != before) {
        const bool opening = !hasRows_[Index(c)];
        if (!opening)
            engine::Log::Warning(Cat("Ledger: the ", CurrencyName(c), " rows sum to ", Units(c, sum),
                                     " but the balance is ", Units(c, before),
                                     "; a repair row makes up the difference"));
        Append(c, before - sum, before, opening ? LedgerReason::Opening : LedgerReason::Repair, std::nullopt,
               {});
    }
    if (after != before) Append(c, after - before, after, note.reason, note.level, note.product);
}

bool Ledger::Check(const std::array<int64_t, 3>& balances) {
    wrote_ = false;
    for (const Currency c : kCurrencies)
        Record(c, balances[Index(c)], balances[Index(c)], {LedgerReason::Repair});
    return wrote_;
}

LedgerTotals Ledger::Totals() {
    Sync();
    return totals_;
}

int64_t Ledger::Sum(Currency c) {
    Sync();
    return totals_[c].Balance();
}

std::vector<LedgerRow> Ledger::Rows(const std::array<int64_t, 3>* balances) {
    std::vector<LedgerRow> rows;
    std::array<bool, 3> seen{};
    for (const std::string& key : PlayerPrefs::KeysWithPrefix(kRowPrefix)) {
        const auto sequence = SequenceOf(key);
        const std::string text = PlayerPrefs::GetString(key, "\x01");
        auto row = sequence ? LedgerRow::Parse(*sequence, text) : std::nullopt;
        if (!row) {
            engine::Log::Warning(Cat("Ledger: row '", engine::Printable(key, 60), "' cannot be read ('",
                                     engine::Printable(text, 120), "'); left out"));
            continue;
        }
        seen[Index(row->currency)] = true;
        rows.push_back(std::move(*row));
    }
    if (balances) {
        std::vector<LedgerRow> opening;
        for (const Currency c : kCurrencies) {
            if (seen[Index(c)] || (*balances)[Index(c)] == 0) continue;
            LedgerRow row;
            row.time = Now();
            row.currency = c;
            row.amount = row.balance = (*balances)[Index(c)];
            row.reason = std::string(ReasonName(LedgerReason::Opening));
            opening.push_back(row);
        }
        rows.insert(rows.begin(), opening.begin(), opening.end());
    }
    return rows;
}

}  // namespace core
