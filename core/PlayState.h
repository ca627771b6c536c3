#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Ledger.h"
#include "core/LocalClock.h"
#include "core/Progression.h"
#include "engine/core/Event.h"

namespace core {

// What changes while the game is played: the level chosen or in play, the coin, cash and token
// balances with their change events, and the share link. The game's root owns one; scenes reach it
// through GameServices. The balances live in the stored settings (the store is their only copy);
// this object is their one writer: every change is a ledger row (core/Ledger.h) named by the
// caller's LedgerNote, stored in the same flush as the balance and the flags that say a reward was
// paid. Main thread only.
class PlayState {
public:
    static constexpr int32_t kDefaultCoins = 0;

    // The level chosen on the select screens or in play on the board.
    LevelPosition Played() const { return played_; }
    void SetPlayed(LevelPosition p) { played_ = p; }
    const std::string& SubWorldName() const { return subWorldName_; }
    void SetSubWorldName(std::string name) { subWorldName_ = std::move(name); }
    // The played level is the furthest unlocked one.
    bool IsFurthest() const;

    // The stored coin balance; kDefaultCoins when nothing is stored.
    int32_t Coins() const;
    // Adds `amount` (a sum beyond the 32-bit range is held at the limit, logged), lets `alongside`
    // write what belongs to the same decision (the flag that the reward was paid), and flushes both
    // with the ledger row at once; then onCoinsChanged and onCoinsIncreased go out.
    void CreditCoins(int32_t amount, const LedgerNote& why, const std::function<void()>& alongside = {});
    // False, with nothing changed or raised, when the balance is below `amount`.
    bool DebitCoins(int32_t amount, const LedgerNote& why);
    // Replaces the balance (a restore from the server, scripts); flushed, onCoinsChanged raised.
    void SetCoins(int32_t value, const LedgerNote& why);
    engine::Event<> onCoinsChanged;
    engine::Event<int32_t> onCoinsIncreased;

    // Cash in dollars and tokens in millionths of a dollar, stored; a missing key reads as 0.
    double Cash() const;
    // Stores `value` with what `alongside` writes in one flush; onCashChanged goes out.
    void SetCash(double value, const LedgerNote& why, const std::function<void()>& alongside = {});
    double Tokens() const;
    void SetTokens(double value, const LedgerNote& why);
    engine::Event<> onCashChanged;

    // A restore from the game server: position, coins and cash replaced and flushed at once.
    void Restore(LevelPosition played, int32_t coins, double cash);

    // The balances in ledger units (coins, cents, tokens), indexed by Currency.
    std::array<int64_t, 3> LedgerBalances() const;
    // Earned and spent per currency since the ledger began.
    LedgerTotals Totals() { return ledger_.Totals(); }
    // Reads the ledger of the store just opened: damaged rows are logged and set aside, a store
    // from before the ledger gets its opening rows, and rows that do not sum to their balance get a
    // repair row; flushed when anything was written. The game calls it once the store is open.
    void CheckLedger();

    // The invite link the platform configuration sent; empty until it arrives.
    std::string shareLink;

    // The played level's cash reward was paid.
    bool CashRewardTaken() const;

    // The daily puzzle of this day is on the board instead of the played level: it keeps no chapter
    // progress (no saved board, no furthest position) and pays the daily reward when won.
    std::optional<CalendarDate> dailyDate;
    // Coins the daily puzzle on the board paid when it was won (0 for a day solved before).
    int32_t dailyPaid = 0;
    // Where the board's own records (wheel order, bonus words, hints) are kept: the played level,
    // or for a daily puzzle a place of its own per day (chapter kDailyWorld), apart from every level.
    static constexpr int kDailyWorld = -1;
    LevelPosition BoardPosition() const;
    // The chapter level on the board, for the ledger's rows: none while a daily puzzle is.
    std::optional<LevelPosition> ChapterLevel() const {
        if (dailyDate) return std::nullopt;
        return played_;
    }

    // The win recorded with the board's last word, until the level-complete card takes it.
    std::optional<AdvanceResult> recordedWin;

private:
    Ledger ledger_;
    LevelPosition played_;
    std::string subWorldName_ = "Subworld name";
};

}  // namespace core
