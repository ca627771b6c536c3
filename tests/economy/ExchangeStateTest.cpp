/*
 * Checks the exchange screen's logic without any screen: a total in cents goes into
 * ExchangeState::For, and out come a stage, a set of visibility flags and ready-made texts. The
 * tests also cover the line for task tokens and the payout form, which checks an address and
 * answers with a message. Nothing is stored between calls, so the cases can stand in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "economy/ExchangeState.h"

using economy::ExchangeState;
using Stage = economy::ExchangeState::Stage;

TEST(ExchangeState, ThreeStatesAndTheirLines) {
    struct Case {
        // For help and tips95, nullopt differs from false: the withdrawable rows demand that no
        // value is set at all.
        int64_t cents; Stage stage; bool desc, tokensLine, tips, offers; std::optional<bool> help, tips95;
    };
    // The rows sit on both sides of each switch: offers and help start at 5000, the tokens line at
    // 9000, and withdrawal at 10000. The 95 tip needs more than 9500, so exactly 95.00 does not
    // show it.
    const Case cases[] = {
        {0, Stage::Below50, true, false, false, false, false, false},
        {4999, Stage::Below50, true, false, false, false, false, false},
        {5000, Stage::Below100, true, false, false, true, true, false},
        {8999, Stage::Below100, true, false, false, true, true, false},
        {9000, Stage::Below100, true, true, false, true, true, false},
        {9500, Stage::Below100, true, true, false, true, true, false},
        {9501, Stage::Below100, true, true, false, true, true, true},
        {9999, Stage::Below100, true, true, false, true, true, true},
        {10000, Stage::Withdrawable, false, false, true, true, std::nullopt, std::nullopt},
        {25000, Stage::Withdrawable, false, false, true, true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const ExchangeState s = ExchangeState::For(c.cents);
        EXPECT_EQ(s.stage, c.stage) << c.cents;
        EXPECT_EQ(s.descLab, c.desc) << c.cents;
        EXPECT_EQ(s.cashDescLab, c.desc) << c.cents;
        EXPECT_EQ(s.cashStrLab, c.tokensLine) << c.cents;
        EXPECT_EQ(s.tipLab && s.tipLab1, c.tips) << c.cents;
        EXPECT_EQ(s.tokenOffersActive, c.offers) << c.cents;
        EXPECT_EQ(s.helpBtn, c.help) << c.cents;
        EXPECT_EQ(s.tipsCash95, c.tips95) << c.cents;
        // The separate yes-or-no check must agree with the stage, or a withdrawal could be allowed
        // while the screen says otherwise.
        EXPECT_EQ(ExchangeState::CanWithdraw(c.cents), c.stage == Stage::Withdrawable) << c.cents;
    }
    const ExchangeState ninety = ExchangeState::For(9000);
    // The whole total is expressed in tokens at 10000 per cent, so 9000 cents become 90000000,
    // written without separators.
    EXPECT_EQ(ninety.tokensText, "(You have 90000000 Tokens)");
    EXPECT_EQ(ninety.cashText, "$ 90.00");
    EXPECT_EQ(ninety.cashDescText, "You have $ 90.00.");
    EXPECT_EQ(ExchangeState::For(9499).tokensText, "(You have 94990000 Tokens)");
}

TEST(ExchangeState, TaskTokensText) {
    struct Case {
        double tokens;
        const char* shown;
        bool valid;
    };
    // Fractions are cut, not rounded, so 999.9 shows 999. Negative, NaN and infinite counts show 0
    // and are reported as not valid, while a true 0 shows the same text and is valid.
    const Case cases[] = {
        {0, "0", true},        {150, "150", true},           {999.9, "999", true},
        {1500, "1,500", true}, {1234567, "1,234,567", true}, {-5, "0", false},
        {NAN, "0", false},     {INFINITY, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tokens);
        // Starts as the opposite of the expected answer, so the check fails if the function never
        // writes the flag.
        bool valid = !c.valid;
        EXPECT_EQ(economy::TaskTokensText(c.tokens, &valid),
                  std::string("Tokens from tasks: ") + c.shown + " (a million make $1 of score)");
        EXPECT_EQ(valid, c.valid);
    }
}

TEST(PayoutForm, ValidatesTheAddressAndSendsNothing) {
    for (const char* good : {"ann@example.com", " a.b+c@mail.example.co.uk ", "x_y-z@d-1.io"})
        EXPECT_TRUE(economy::IsValidEmail(good)) << good;
    // Spaces around an address are tolerated, but blanks or line breaks inside it are not. The
    // domain needs at least two labels, none empty or starting with a hyphen, and the last one
    // must be longer than one letter and not end in a digit.
    for (const char* bad : {"", "ann", "ann@", "@example.com", "ann@example", "ann@@example.com", "a b@example.com",
                            "ann@example.c", "ann@-ex.com", "ann@ex..com", ".ann@example.com", "ann@example.com1",
                            "ann@exa_mple.com", "ann@example.com\n@x"})
        EXPECT_FALSE(economy::IsValidEmail(bad)) << bad;
    const auto rejected = economy::SubmitPayoutForm("nope");
    EXPECT_FALSE(rejected.accepted);
    // Only a fragment is matched, so the rest of the wording may change without breaking the test.
    EXPECT_NE(rejected.message.find("valid e-mail"), std::string::npos);
    const auto accepted = economy::SubmitPayoutForm("ann@example.com");
    EXPECT_TRUE(accepted.accepted);
    EXPECT_NE(accepted.message.find("makes no payouts"), std::string::npos);
    EXPECT_NE(accepted.message.find("score"), std::string::npos);
}
