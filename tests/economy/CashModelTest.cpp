/*
 * Pins the money arithmetic: dollars and tokens become whole cents, the cents pick a band, and a
 * random draw inside that band gives the next payment. The CashMath tests call pure functions,
 * while the CashFixture ones write a total through SetTotal and read it back through Global's
 * static calls, so both sides depend on one shared state. The band table is shared in the same
 * way, which is why the fixture restores the built-in one around each test. Range checks compare
 * in cents, since a float or double seldom holds a cent value exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/Cash.h"
#include "tests/economy/EconomyFixture.h"

using core::cash::ToCents;
using economy::CashProbability;
using economy::Global;
using economy_test::CashFixture;
using economy_test::EdgeRandom;
using economy_test::ScriptedRandom;

namespace {
// Reference rounding: the double's exact decimal expansion (glibc prints it exactly), rounded to
// cents with halves away from zero on the digits.
int64_t ReferenceCents(double v) {
    // The largest double has 309 digits before the point; with the point, 120 decimals and the
    // terminator that makes 431 bytes, so the text is never cut short.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.120f", std::fabs(v));
    std::string s(buf);
    const size_t dot = s.find('.');
    // Works on the printed digits, so no scaling can disturb the value: 2.675 is stored slightly
    // low and prints as 2.67499..., which gives 267, and the 4 in third place leaves it there.
    int64_t cents = std::stoll(s.substr(0, dot)) * 100 + (s[dot + 1] - '0') * 10 + (s[dot + 2] - '0');
    if (s[dot + 3] >= '5') ++cents;  // the third decimal decides; a 5 is at least the half
    return v < 0 ? -cents : cents;
}
}  // namespace

TEST(CashMath, RoundsHalvesAwayFromZeroOnTheExactValue) {
    struct Case { double dollars; int64_t cents; };
    const Case cases[] = {
        {0, 0},           {0.004999, 0},     {0.005, 1},      // 0.005 is a hair above the half
        {0.125, 13},      {-0.125, -13},     {0.375, 38},     // exact binary halves go away from zero
        {1.005, 100},     {2.675, 267},      {0.285, 28},     // binary values a hair below the half
        {94.995, 9500},   {94.999999, 9500}, {99.995, 10000},
        {0.51f, 51},      {0.01f, 1},        {1e-300, 0},     {-0.004, 0},
        {123456789.125, 12345678913},
    };
    for (const Case& c : cases) EXPECT_EQ(ToCents(c.dollars), c.cents) << c.dollars;
    // NaN and infinity have no cent value, and converting them to an integer is undefined in C++,
    // so ToCents has to catch them and answer 0.
    EXPECT_EQ(ToCents(std::nan("")), 0);
    EXPECT_EQ(ToCents(INFINITY), 0);
    // -5 / 100 is 0 in integer division, and 0 carries no sign, so the minus must be produced
    // apart from the dollar part.
    EXPECT_EQ(core::cash::CentsText(-5), "-0.05");
    EXPECT_EQ(core::cash::CentsText(10000), "100.00");
}

TEST(CashMath, AgreesWithTheExactDecimalExpansion) {
    // A fixed seed repeats the same values on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> any(-200.0, 200.0);
    std::uniform_int_distribution<int> thousandths(-200000, 200000);
    for (int i = 0; i < 20000; ++i) {
        const double v = any(rng);
        ASSERT_EQ(ToCents(v), ReferenceCents(v)) << v;
        // Values at and beside the half-cent boundaries, where a scaled multiply goes wrong.
        const double near = thousandths(rng) / 1000.0;
        // Only thousandths ending in 5 lie at a half cent. 2675 gives 2.675, stored just below the
        // half and worth 267, while the next double up is already above it and worth 268.
        for (double w : {near, std::nextafter(near, 1e9), std::nextafter(near, -1e9)})
            ASSERT_EQ(ToCents(w), ReferenceCents(w)) << w;
    }
}

TEST_F(CashFixture, TotalDisplayAndThresholdAgreeToTheCent) {
    // Tokens count at a million to the dollar, so 10000 make one cent: 10.00 with 1234567 tokens
    // is 11.234567, shown as 11.23. With 94.99 in cash, 14999 tokens give 95.004999, which is 9500
    // cents and still gets cash; 15001 give 95.005001, which is 9501 and does not.
    struct Case { double cash, tokens; int64_t cents; const char* text; bool getsCash; };
    const Case cases[] = {
        {0, 0, 0, "$ 0.00", true},
        {10.00, 1234567, 1123, "$ 11.23", true},
        {0, 5000, 1, "$ 0.01", true},           // half a cent of tokens rounds up
        {94.99, 0, 9499, "$ 94.99", true},
        {94.999999, 0, 9500, "$ 95.00", true},  // shows 95.00 and is treated as 95.00
        {95.00, 0, 9500, "$ 95.00", true},
        {95.01, 0, 9501, "$ 95.01", false},
        {94.99, 14999, 9500, "$ 95.00", true},
        {94.99, 15001, 9501, "$ 95.01", false},
        {100, 0, 10000, "$ 100.00", false},
    };
    for (const Case& c : cases) {
        SetTotal(c.cash, c.tokens);
        EXPECT_EQ(Global::GetTotalCents(), c.cents) << c.cash << " + " << c.tokens;
        // The text is made from the total as a double, the check above from whole cents; both
        // routes must round alike or the display and the limit would disagree.
        EXPECT_EQ(Global::GetCashStr(Global::GetTotalCash()), c.text);
        EXPECT_EQ(Global::IsGetCash(), c.getsCash) << c.text;
    }
    EXPECT_EQ(Global::GetCashStr(0.5), "$ 0.50");
    EXPECT_EQ(Global::GetCashStr(1), "$ 1.00");
}

TEST_F(CashFixture, StoredValuesSurviveAsWrittenAndTheOfferWallBalanceIsNotCash) {
    // 0.1 + 0.2 is 0.30000000000000004, so a store that rounded to cents or kept fewer digits
    // would fail the exact comparison below.
    SetTotal(0.1 + 0.2, 12.5);
    Global::SetCoinOfferWallBalance(300);
    EXPECT_EQ(play.Cash(), 0.1 + 0.2);  // the stored double is kept exactly
    EXPECT_EQ(play.Tokens(), 12.5);
    EXPECT_EQ(Global::GetCoinOfferWallBalance(), 300);
    // The cash alone makes 30 cents: 12.5 tokens are about a thousandth of a cent, and the balance
    // of 300 must not be added.
    EXPECT_EQ(Global::GetTotalCents(), 30);
}

TEST_F(CashFixture, BandSelectionAtEachBoundary) {
    struct Case { int64_t cents; int band; };
    // Each lower bound belongs to its own band, so 499 is band 0 and 500 is band 1. A negative
    // total has no band and gives -1; from 8000 up, every total tried here stays in band 9.
    const Case cases[] = {
        {-1, -1},   {0, 0},     {499, 0},   {500, 1},   {1499, 1},  {1500, 2},  {2499, 2},
        {2500, 3},  {3499, 3},  {3500, 4},  {4499, 4},  {4500, 5},  {5499, 5},  {5500, 6},
        {6499, 6},  {6500, 7},  {7499, 7},  {7500, 8},  {7999, 8},  {8000, 9},  {9499, 9},
        {9500, 9},  {9999, 9},  {10000, 9}, {1000000, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(Global::CashBandIndex(c.cents), c.band) << c.cents;
    // The stored total picks the band: 4.99 draws from 0-5, 5.00 from 5-15.
    ScriptedRandom random;
    SetTotal(4.99);
    Global::GetAddCash(random);
    SetTotal(5.00);
    Global::GetAddCash(random);
    // Must be an ASSERT: with fewer than two recorded ranges, the indexing below would read past
    // the end of the vector.
    ASSERT_EQ(random.asked.size(), 2u);
    EXPECT_EQ(random.asked[0], std::make_pair(0.3f, 0.8f));
    EXPECT_EQ(random.asked[1], std::make_pair(0.2f, 0.7f));
}

TEST_F(CashFixture, ADrawStaysInsideItsBand) {
    economy::DefaultRandomSource& real = economy::DefaultRandomSource::Instance();
    EdgeRandom low(false), high(true);
    for (int64_t cents : {0, 499, 500, 2500, 4500, 7500, 7999, 8000, 9499}) {
        const CashProbability band =
            Global::CashProbabilityDict().at(std::string(Global::kCashBandNames[Global::CashBandIndex(cents)]));
        const int64_t lo = ToCents(band.Min), hi = ToCents(band.Max);
        // The edge sources return the exact ends of the range they are asked for, so these two
        // lines show which range was requested; the random loop below could miss a bound that is
        // off by a cent.
        EXPECT_EQ(ToCents(Global::AddCashFor(cents, low)), lo);
        EXPECT_EQ(ToCents(Global::AddCashFor(cents, high)), hi);
        for (int i = 0; i < 500; ++i) {
            const double add = Global::AddCashFor(cents, real);
            ASSERT_GE(ToCents(add), lo) << cents;
            ASSERT_LE(ToCents(add), hi) << cents;
            // Rounding again must change nothing, so the amount is already the very double that
            // RoundCash yields for its cents.
            ASSERT_EQ(add, core::cash::RoundCash(add));  // always whole cents
        }
    }
    // One cent on top of 94.99 makes 95.00, the highest total that IsGetCash still accepts.
    SetTotal(94.99);
    EXPECT_EQ(Global::GetAddCash(real), 0.01);
    SetTotal(-3);
    EXPECT_EQ(Global::GetAddCash(real), 0.0);
}

TEST_F(CashFixture, RemoteBandListTakesOnlyElevenEntries) {
    using nlohmann::json;
    auto list = [](size_t n) {
        // An explicit array, because a default json is null and list(0) would then not be an empty
        // list.
        json a = json::array();
        for (size_t i = 0; i < n; ++i) a.push_back({{"min", 0.5 + 0.5 * double(i)}, {"max", "2.5"}});
        return a;
    };
    const auto builtIn = Global::CashProbabilityDict();
    // True here means only that nothing was malformed, not that anything was applied: a list of
    // the wrong length, or an object in place of a list, is passed over and the table stays as it
    // was.
    for (size_t n : {0u, 10u, 12u}) {
        EXPECT_TRUE(Global::UpdateCashProbability(list(n)));
        EXPECT_EQ(Global::CashProbabilityDict(), builtIn) << n << " entries";
    }
    EXPECT_TRUE(Global::UpdateCashProbability(json::object({{"min", 1}})));
    EXPECT_EQ(Global::CashProbabilityDict(), builtIn);

    json eleven = list(11);
    eleven[3] = nullptr;  // keeps 25-35
    EXPECT_TRUE(Global::UpdateCashProbability(eleven));
    for (size_t i = 0; i < 11; ++i) {
        const std::string name(Global::kCashBandNames[i]);
        // Steps of 0.5 are exact in float, so the bounds can be compared for equality. From entry
        // 5 on min exceeds max (3.0 against 2.5), and the list is still taken as given.
        const CashProbability want =
            i == 3 ? builtIn.at(name) : CashProbability(0.5f + 0.5f * float(i), 2.5f);
        EXPECT_EQ(Global::CashProbabilityDict().at(name), want) << name;
    }

    // Both bounds as the text 0.5 pay exactly 0.50.
    Global::InitCashProbability();
    EXPECT_EQ(Global::CashProbabilityDict(), builtIn);
    json half = json::array();
    for (int i = 0; i < 11; ++i) half.push_back(i == 0 ? json{{"min", "0.5"}, {"max", " 0.5 "}} : json(nullptr));
    ASSERT_TRUE(Global::UpdateCashProbability(half));
    economy::DefaultRandomSource& real = economy::DefaultRandomSource::Instance();
    // With min equal to max the real source has just one possible answer, so the result can be
    // checked exactly.
    EXPECT_EQ(Global::AddCashFor(0, real), 0.5);
}

TEST_F(CashFixture, AMalformedOrOutOfRangeElementRefusesTheWholeList) {
    using nlohmann::json;
    // A null in place of a whole element keeps that band, but a null or missing bound inside an
    // element is an error. The last row is refused for the size of 10.01, not for min being above
    // max, which the previous test accepts.
    const json bad[] = {
        {{"min", "abc"}, {"max", 1}}, {{"max", 1}},          {{"min", 1}, {"max", nullptr}},
        {{"min", "nan"}, {"max", 1}}, {{"min", "inf"}, {"max", 1}}, {{"min", -0.5}, {"max", 1}},
        {{"min", true}, {"max", 1}},  json(5),               json::array({1, 2}),
        {{"min", "1.5x"}, {"max", 1}},
        {{"min", 0.1}, {"max", 1e30}},
        {{"min", "10.01"}, {"max", 1}},
    };
    for (const json& element : bad) {
        Global::InitCashProbability();
        // Taken by value, so it stays a snapshot even if the update were to change the table.
        const auto builtIn = Global::CashProbabilityDict();
        json list = json::array();
        // The other ten entries are valid and differ from the built-in bands, so a list applied
        // element by element would leave 0.02 and 0.04 in bands 0 to 3 and be caught below.
        for (int i = 0; i < 11; ++i) list.push_back(json{{"min", 0.02}, {"max", 0.04}});
        list[4] = element;
        std::string error;
        EXPECT_FALSE(Global::UpdateCashProbability(list, &error)) << element.dump();
        // Index 4 is the band named 35-45, and the error has to name it so that the bad entry can
        // be found.
        EXPECT_NE(error.find("35-45"), std::string::npos) << error;
        for (size_t i = 0; i < 11; ++i) {
            const std::string name(Global::kCashBandNames[i]);
            EXPECT_EQ(Global::CashProbabilityDict().at(name), builtIn.at(name))
                << name << " after " << element.dump();
        }
    }
}
