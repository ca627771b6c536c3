#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Progression.h"

// Every change of coins, cash and tokens as a row of the stored settings, written by the play
// state in the same flush as the balance and the flags of the reward it pays, so that a balance is
// always the sum of its rows.
//
// Amounts are whole numbers, so sums are exact:
//   coins   whole coins;
//   cash    whole cents of the stored dollar double, as cash::ToCents rounds it (the cents every
//           threshold and every display of the cash uses);
//   tokens  whole tokens (a token is a millionth of a dollar), the stored double rounded to the
//           nearest whole token.
// A row is the text "time|currency|amount|balance|reason|level|product" under the key
// kRowPrefix + a 10-digit sequence number (time in seconds since 1970 UTC, level "w_s_l" or empty,
// product empty or an id).
namespace core {

enum class Currency { Coins, Cash, Tokens };
inline constexpr std::array<Currency, 3> kCurrencies = {Currency::Coins, Currency::Cash, Currency::Tokens};
// "coins", "cash", "tokens": the names in the rows.
std::string_view CurrencyName(Currency c);

// Why a balance changed; stored by name, so a name is never changed once written.
enum class LedgerReason {
    Opening,      // the balance a store had when its ledger began
    Repair,       // the balance and its rows disagreed (a damaged row, a write past the ledger)
    Restore,      // the game server's copy replaced the balance
    Script,       // a test script or a debugging command set the balance
    LevelReward,  // the first win of a level
    LevelVideo,   // the first win of a level, tripled by a video
    BonusWords,   // collected bonus words claimed
    DailyGift,
    FreeCoinVideo,
    Praise,          // the reward for rating the game
    Purchase,        // a coin pack from the shop
    CoinOfferWall,   // the coin offer wall's new currency
    Hint,            // a hint bought
    LevelCash,       // a level's cash reward
    LevelCashVideo,  // a level's cash reward, boosted by a video
    InviteCode,      // a friend's invite code used
    InviteReward,    // a reward for friends who used the player's code
    TokenOfferWall,  // the token offer wall's credit
    DailyPuzzle,     // the day's puzzle solved, paid by the streak (keep last: the names follow this order)
};
std::string_view ReasonName(LedgerReason r);
// Opening, repair, restore and script rows move a balance without the player earning or spending.
bool IsAdjustment(std::string_view reason);

// What a caller says about a change: the reason, and the level or the product where there is one.
struct LedgerNote {
    LedgerReason reason;
    std::optional<LevelPosition> level = std::nullopt;
    std::string product = {};
};

struct LedgerRow {
    int64_t sequence = 0;
    int64_t time = 0;  // seconds since 1970 UTC
    Currency currency = Currency::Coins;
    int64_t amount = 0;
    int64_t balance = 0;  // after this row
    std::string reason;
    std::optional<LevelPosition> level;
    std::string product;

    // One JSON object: time (ISO 8601 UTC), currency, amount, balance (cash in dollars with two
    // decimals, coins and tokens whole), reason, and level ("w s l", 0-based) and product when set.
    std::string ToJson() const;
    // The stored text; Parse reads it back, nothing for a text that is not a row.
    std::string ToText() const;
    static std::optional<LedgerRow> Parse(int64_t sequence, std::string_view text);
};

// Earned and spent per currency, in the units above. Adjustment rows are `carried`, so that
// earned and spent count only what the player did.
struct CurrencyTotals {
    int64_t earned = 0;
    int64_t spent = 0;  // a positive number
    int64_t carried = 0;
    int64_t Balance() const { return carried + earned - spent; }
};
struct LedgerTotals {
    std::array<CurrencyTotals, 3> of{};
    const CurrencyTotals& operator[](Currency c) const { return of[static_cast<std::size_t>(c)]; }
    CurrencyTotals& operator[](Currency c) { return of[static_cast<std::size_t>(c)]; }
};

// The stored balance in ledger units (see above).
int64_t LedgerUnits(Currency c, double stored);

// The ledger over the stored settings. Keeps the sums of the rows and reads the rows again when
// the store was replaced (opened, cleared). Main thread only; the play state is its one writer.
class Ledger {
  public:
    static constexpr std::string_view kRowPrefix = "zentrix_ledger_row_";
    // A row that cannot be read is moved to this prefix (same number), out of the sums.
    static constexpr std::string_view kDamagedPrefix = "zentrix_ledger_damaged_";

    // Records the change of `currency` from `before` to `after` (ledger units): none when they are
    // equal. When the rows do not sum to `before` (a store from before the ledger, a damaged row,
    // a write that passed the play state), an opening or repair row comes first. Writes without a
    // flush: the caller flushes it with the balance.
    void Record(Currency currency, int64_t before, int64_t after, const LedgerNote& note);

    // Checks the rows against the stored balances now: damaged rows are logged and moved aside,
    // and a currency whose rows do not sum to its balance gets an opening row (no rows yet) or a
    // repair row. The balances are never changed. Returns whether anything was written (the
    // caller flushes).
    bool Check(const std::array<int64_t, 3>& balances);

    LedgerTotals Totals();
    // The sum of the rows of `c` (its balance when the ledger is whole).
    int64_t Sum(Currency c);

    // Every readable row in order. With `balances`, a currency that has no row yet but a balance
    // is shown with the opening row it will get (for printing a store from before the ledger
    // without writing to it).
    static std::vector<LedgerRow> Rows(const std::array<int64_t, 3>* balances = nullptr);

  private:
    // Reads every row when the store was replaced since the last read.
    void Sync();
    void Append(Currency c, int64_t amount, int64_t balance, LedgerReason reason,
                const std::optional<LevelPosition>& level, std::string product);

    uint64_t generation_ = ~uint64_t{0};
    int64_t next_ = 1;
    LedgerTotals totals_;
    std::array<bool, 3> hasRows_{};
    bool wrote_ = false;  // since Check began
};

}  // namespace core
