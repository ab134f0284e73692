// Whole designs typed through the fields as a person does, with all seven secondary rows and
// coefficients that differ from each other, against a reference worked out in the test from
// the design formulas: extended arithmetic with explicit single and 48-bit stores, and number
// texts from the exact decimal value.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/Reference.h"
#include "tests/ScriptRun.h"

namespace toroid {
namespace {

namespace ref = reference;
using testing::ScriptRun;

struct Design {
    const char *pJ1, *pJ2, *B, *KPD, *Kc, *Km, *F;
    bool aluminium;
    int D, d, h;
    const char *U1;
    std::array<const char *, 7> U2, I2;
};

std::string typed(const Design &design)
{
    std::string lines = "start\npage 2\n";
    if (design.aluminium)
        lines += "click rbAluminium\n";
    const std::pair<const char *, const char *> coefficients[] = {{"edpJ1", design.pJ1},
        {"edpJ2", design.pJ2}, {"edB", design.B}, {"edKPD", design.KPD}, {"edKc", design.Kc},
        {"edKm", design.Km}, {"edF", design.F}};
    for (const auto &[field, text] : coefficients)
        lines += std::string("focus ") + field + "\npaste " + field + " \"" + text + "\"\n";
    lines += "page 1\ntype edD1 \"" + std::to_string(design.D) + "\"\ntype edD2 \"" +
        std::to_string(design.d) + "\"\ntype edH \"" + std::to_string(design.h) + "\"\ntype edU1 \"" +
        design.U1 + "\"\n";
    for (std::size_t row = 0; row < 7; ++row) {
        const std::string n = std::to_string(row + 1);
        lines += "type edU2_" + n + " \"" + design.U2[row] + "\"\ntype edI2_" + n + " \"" + design.I2[row] +
            "\"\n";
    }
    // Two full recalculations: the texts then stand still.
    return lines + "page 2\npage 1\npage 2\npage 1";
}

// The primary's resistance from its length and the section as shown: a 48-bit result, shown
// through its 15-digit text with three decimals.
std::string primaryResistanceText(std::int32_t length, float rho, const std::string &section)
{
    const long double R = reference::real48(
        static_cast<long double>(length) * rho / reference::real48(reference::parse(section)));
    return reference::padded(reference::parse(reference::general(R, 15)), 2, 3);
}

// What the first page shows for a design, worked out from the formulas. The primary wire's
// section, diameter and turns are taken as shown: their exchange is checked on its own.
struct Expected {
    std::string edSc, edSo, edScxSo, edSr, lbCulcPower, edSculc, edI1, edw1, Eddl1, edm1, edR1;
    std::array<std::string, 7> w, s, dia, l, m, r;
};

Expected expected(const Design &in, const TForm1 &form)
{
    using ref::parse;
    using ref::single;
    const float pJ1 = single(parse(in.pJ1)), pJ2 = single(parse(in.pJ2)), B = single(parse(in.B));
    const float KPD = single(parse(in.KPD)), Kc = single(parse(in.Kc)), Km = single(parse(in.Km));
    const long double F = std::stoi(in.F);
    const float rho = in.aluminium ? 0.026f : 0.0175f;
    const float density = in.aluminium ? 2.7f : 8.9f;
    Expected out;

    // Core: Sc = (D - d) / 2 * h / 100, So = 3.14 * (d / 10)^2 / 4, cm^2. The last keystroke
    // changes the cross-section text, whose handler stores it as shown; the window area keeps
    // its computed value.
    const float ScComputed = single(static_cast<long double>((in.D - in.d) * in.h) * 0.005L);
    const long double window = in.d * 0.1L;
    const float So = single(window * window * 3.14L * 0.25L);
    out.edSc = ref::fixed(ScComputed, 1);
    out.edSo = ref::fixed(So, 1);
    const float Sc = single(parse(out.edSc));
    out.edScxSo = std::to_string(ref::roundInt(parse(out.edSc) * parse(out.edSo)));

    // Overall power: F * 4.44 * KPD * B * Km * Kc * Sc * So * (pJ1 + pJ2) / 2 / ((1 + KPD) * 100).
    long double t = F * 4.44L;
    t = t * KPD * B * Km * Kc;
    t = t * Sc * So;
    t = t * ((static_cast<long double>(pJ1) + pJ2) * 0.5L);
    out.edSr = std::to_string(ref::roundInt(t / ((1.0L + KPD) * 100.0L)));

    // Load power: the sum of U * I rounded, over the efficiency, with 0.01 against a quotient
    // a hair below a whole number.
    long double sum = 0;
    for (std::size_t row = 0; row < 7; ++row)
        sum += parse(in.U2[row]) * parse(in.I2[row]);
    const std::int32_t culcPower = ref::truncInt(static_cast<long double>(ref::roundInt(sum)) / KPD + 0.01L);
    out.lbCulcPower = std::to_string(culcPower);
    long double f = 4.44L * B;
    f = f * F * Km * Kc * (static_cast<long double>(pJ1) + pJ2) * 0.5L;
    const float factor = single(f);
    out.edSculc = std::to_string(ref::roundInt((1.0L + KPD) * 100.0L * culcPower / factor));

    // Primary current (from the voltage as typed) and turns (from the stored single).
    out.edI1 = ref::fixed(single(culcPower / parse(in.U1) * 1.05L), 1);
    const float U1 = single(parse(in.U1));
    const float turnsFactor = single(F * 4.44L * B * Sc * Kc);
    out.edw1 = ref::fixed(single(ref::roundInt(U1 * 10000.0L) / static_cast<long double>(turnsFactor)), 0);

    // Primary wire from the diameter, section and turns shown; 48-bit intermediates.
    const long double dd = ref::real48(parse(form.eddd1.text()));
    const long double S1 = ref::real48(parse(form.edS1.text()));
    const std::int32_t w1 = std::stoi(form.edw1.text());
    const std::int32_t turnLength = ref::roundInt(((in.D - in.d) * 0.5L + in.h) * 2.0L * 1.05L);
    const std::int32_t around = ref::roundInt((in.d - dd) * 3.14159265358979323846264338327950288L);
    const std::int32_t perLayer = ref::roundInt(around / dd);
    const std::int32_t layers = ref::roundInt(w1 / (perLayer * 0.95L));
    const float build = single(dd * (layers * 0.7L));
    const long double k = ref::real48((in.h + build * 2.0L) / in.h);
    const std::int32_t dl1 = ref::roundInt(k * (w1 * turnLength) * 0.001L);
    out.Eddl1 = std::to_string(dl1);
    out.edm1 = std::to_string(ref::roundInt(S1 * density * dl1));
    out.edR1 = primaryResistanceText(dl1, rho, form.edS1.text());

    // Secondaries: w = U * 10^4 * 1.05 / (4.44 * Kc * B * Sc * F), truncated; sections and
    // diameters to 3 digits; over the primary's build, lengths with 10 % added, masses from
    // the unrounded length, resistances from the length shown.
    const std::int32_t h2 = ref::roundInt(in.h + build * 3.0L);
    const float k2 = single((h2 + build * 2.0L) / h2);
    long double sections = 0;
    for (std::size_t row = 0; row < 7; ++row)
        sections += parse(ref::general(parse(in.I2[row]) / pJ2, 3));
    const bool lengths = build != 0 && single(sections / 7.0L) != 0;
    for (std::size_t row = 0; row < 7; ++row) {
        const std::int32_t w =
            ref::truncInt(parse(in.U2[row]) * 10000.0L * 1.05L / (4.44L * Kc * B * Sc * F));
        out.w[row] = std::to_string(w);
        out.s[row] = ref::general(parse(in.I2[row]) / pJ2, 3);
        const long double s = parse(out.s[row]);
        out.dia[row] = ref::general(std::sqrt(s * 1.2738L), 3);
        out.l[row] = out.m[row] = out.r[row] = "0";
        if (!lengths)
            continue;
        out.l[row] =
            std::to_string(ref::roundInt(static_cast<long double>(w * turnLength) * k2 * 1.1L * 0.001L));
        out.m[row] = std::to_string(ref::roundInt(s * density * w * turnLength * k2 * 1.1L * 0.001L));
        if (s != 0)
            out.r[row] = ref::general(parse(out.l[row]) * rho / s, 15);
    }
    return out;
}

void expectTexts(const TForm1 &form, const Design &design, const std::string &label)
{
    const Expected want = expected(design, form);
    EXPECT_EQ(form.edSc.text(), want.edSc) << label;
    EXPECT_EQ(form.edSo.text(), want.edSo) << label;
    EXPECT_EQ(form.edScxSo.text(), want.edScxSo) << label;
    EXPECT_EQ(form.edSr.text(), want.edSr) << label;
    EXPECT_EQ(form.lbCulcPower.caption(), want.lbCulcPower) << label;
    EXPECT_EQ(form.edSculc.caption(), want.edSculc) << label;
    EXPECT_EQ(form.edI1.text(), want.edI1) << label;
    EXPECT_EQ(form.edw1.text(), want.edw1) << label;
    EXPECT_EQ(form.Eddl1.text(), want.Eddl1) << label;
    EXPECT_EQ(form.edm1.text(), want.edm1) << label;
    EXPECT_EQ(form.edR1.text(), want.edR1) << label;
    for (std::size_t row = 0; row < 7; ++row) {
        const std::string at = label + ", row " + std::to_string(row + 1);
        EXPECT_EQ(form.edw2[row].text(), want.w[row]) << at;
        EXPECT_EQ(form.eds2[row].text(), want.s[row]) << at;
        EXPECT_EQ(form.edd2[row].text(), want.dia[row]) << at;
        EXPECT_EQ(form.eddl2[row].text(), want.l[row]) << at;
        EXPECT_EQ(form.edm2[row].text(), want.m[row]) << at;
        EXPECT_EQ(form.edr2[row].text(), want.r[row]) << at;
    }
}

void expectDesign(const Design &design, const std::string &label)
{
    ScriptRun run;
    EXPECT_EQ(run(typed(design)), "") << label;
    expectTexts(run.form(), design, label);
}

// Each design separates the right computation from a near one:
const Design kDesigns[] = {
    // KPD, Kc, Km, pJ1 and pJ2 all differ; every row loaded, row 7 too; 231,7 V is not exact in
    // single; the loads sum to 1214,5, a half that the rounding to even decides.
    {"2,5", "3,5", "1,35", "0,85", "0,93", "0,33", "60", false, 120, 60, 40, "231,7",
        {"12", "24", "6,3", "48", "110", "9", "5"}, {"2,5", "1,25", "3", "0,75", "7,35", "1,5", "0,9"}},
    // Aluminium, a high frequency, a cross-section of 28,95 cm^2 at the tie of its shown digit.
    {"1,8", "2,2", "0,95", "0,72", "0,96", "0,41", "400", true, 250, 57, 30, "115,3",
        {"5", "15", "27", "36", "42", "60", "75"}, {"0,5", "0,7", "1,1", "2,3", "0,35", "1,9", "3"}},
    // A large core: long windings, where the 48-bit intermediates decide the last digit.
    {"3,2", "2,7", "1,1", "0,91", "0,88", "0,37", "50", false, 400, 200, 150, "380",
        {"230", "230", "115", "24", "12", "400", "6,3"}, {"4,5", "3", "2,2", "10", "8", "1,5", "20"}},
    // 24 W over 100,8 V with 5 % added is 0,25 A: the voltage as typed, not its single,
    // decides the shown digit.
    {"3,0", "3,0", "1,2", "0,95", "0,95", "0,30", "50", false, 80, 40, 30, "100,8",
        {"5", "4", "3", "3", "3", "3", "2"}, {"1", "1", "1", "1", "1", "1", "1"}},
    // 5 W over 105 V with 5 % added is 0,05 A: the 1.05 in extended decides the shown digit.
    {"3,0", "3,0", "1,2", "0,95", "0,95", "0,30", "50", false, 80, 40, 30, "105",
        {"1", "1", "1", "1", "1", "1", "2"}, {"0,5", "0,5", "0,5", "0,5", "0,5", "0,5", "1"}},
    // 159,2 V as a single is 159,199997: times 10^4 it rounds to 1592000, which gives 6291
    // turns on 1,0 cm^2, where the whole part alone would give 6290.
    {"3,0", "3,0", "1,2", "0,95", "0,95", "0,30", "50", false, 60, 50, 20, "159,2",
        {"1", "2", "3", "4", "5", "6", "7"}, {"0,1", "0,1", "0,1", "0,1", "0,1", "0,1", "0,1"}},
    // Only the last row carries a current: the mean section, and so every length, needs it.
    {"3,0", "2,5", "1,2", "0,9", "0,95", "0,30", "50", false, 100, 50, 40, "220",
        {"12", "24", "36", "48", "60", "72", "84"}, {"0", "0", "0", "0", "0", "0", "2,5"}},
    // Designs on which a near computation changes one digit: the window area with pi in
    // single, the area factor with 4.44 in single, the area product of the singles, the
    // layer fill in single, the wire length over 1000 instead of times 0.001.
    {"3,0", "0,11", "1,98", "0,50", "0,72", "0,30", "400", false, 305, 119, 109, "262,0",
        {"38,5", "283,5", "12,80", "238", "0", "166,5", "95,7"},
        {"17", "16,8", "3,3", "4,80", "0", "1,87", "8,8"}},
    {"0,7", "2,27", "0,79", "0,88", "0,95", "0,33", "50", false, 384, 288, 116, "105",
        {"187", "0", "139", "198,9", "188,0", "0", "0"}, {"20,4", "0", "14,1", "0,27", "5,9", "0", "0"}},
    {"3,0", "1", "0,46", "0,83", "0,59", "0,30", "60", false, 179, 18, 44, "67,49",
        {"106", "234,1", "244", "53", "230,5", "67,9", "143,0"},
        {"16,0", "7,25", "2,72", "6,8", "14", "14", "13,8"}},
    {"3,0", "3,0", "0,68", "0,82", "0,95", "0,46", "60", false, 42, 33, 5, "173,3",
        {"261", "0", "238,0", "1,1", "0", "184", "11,6"}, {"20,0", "0", "5,93", "20,7", "0", "15,2", "3,2"}},
    // ... and the secondary turn factor kept in extended instead of its single.
    {"3,0", "3,0", "0,07", "0,71", "0,91", "0,30", "50", false, 34, 20, 194, "161,3",
        {"92,06", "127,6", "137,8", "175,7", "26,1", "191", "299,5"},
        {"10", "8", "12,6", "14,3", "13,4", "9,2", "5"}},
    {"1,57", "2,4", "1,53", "0,95", "0,73", "0,30", "400", false, 229, 143, 195, "123,3",
        {"0", "269,2", "155", "140,1", "149,1", "220", "0"}, {"0", "2,6", "2,9", "19", "3,4", "9", "0"}},
    // 533 mm around the window over a 3,28 mm wire is 162,5 turns a layer: the diameter as a
    // 48-bit real decides 162 against 163, and so whether 77 turns make one layer or none.
    {"4,3", "3,0", "0,76", "0,89", "0,70", "0,30", "400", false, 230, 173, 133, "274,1",
        {"99,2", "107,4", "37", "158,2", "155", "61,49", "172"},
        {"17,2", "14,8", "10", "2,90", "3,75", "9,2", "18,3"}},
    // Voltages of 4,44 V times a power of two over a 0,5 cm^2 core with Kc and B of 0,5 give
    // whole numbers of turns, 1680 for 4,44 V: computed a hair below, they show 1679, and the
    // order of the operations decides it.
    {"3,0", "3,0", "0,5", "0,95", "0,5", "0,30", "50", false, 50, 40, 10, "220",
        {"4,44", "8,88", "17,76", "35,52", "71,04", "2,22", "1,11"}, {"1", "1", "1", "1", "1", "1", "1"}},
};

TEST(WholeDesign, ChosenDesignsShowWhatTheFormulasGive)
{
    for (std::size_t i = 0; i < std::size(kDesigns); ++i)
        expectDesign(kDesigns[i], "design " + std::to_string(i + 1));
}

// The wire shown as 1,74 mm has 2,38 mm^2 where the current needs 2,37: the resistance agrees
// with the section shown only if its own write runs the wire again, with no page switch after.
TEST(WholeDesign, TheResistanceFollowsTheSectionShownAtOnce)
{
    ScriptRun run;
    EXPECT_EQ(run("start\ntype edD1 \"96\"\ntype edD2 \"73\"\ntype edH \"16\"\n"
                  "type edU2_2 \"123\"\ntype edI2_2 \"11,5\""),
        "");
    const TForm1 &form = run.form();
    ASSERT_EQ(form.eddd1.text(), "1,74");
    ASSERT_EQ(form.edS1.text(), "2,38");
    EXPECT_EQ(
        form.edR1.text(), primaryResistanceText(std::stoi(form.Eddl1.text()), 0.0175f, form.edS1.text()));
}

// Many more designs from a fixed seed: what no chosen row foresaw.
TEST(WholeDesign, SeededDesignsShowWhatTheFormulasGive)
{
    std::mt19937 random(20261224);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto decimal = [&](int wholeMax, int decimals) {
        std::string text = std::to_string(uniform(0, wholeMax));
        if (decimals > 0 && uniform(0, 3) != 0) {
            text += ',';
            for (int i = uniform(1, decimals); i > 0; --i)
                text += static_cast<char>('0' + uniform(0, 9));
        }
        return text;
    };
    int checked = 0;
    for (int n = 0; n < 150; ++n) {
        std::vector<std::string> texts;
        texts.reserve(40);
        auto keep = [&](std::string text) { return texts.emplace_back(std::move(text)).c_str(); };
        Design design {};
        design.pJ1 = keep(std::to_string(uniform(1, 4)) + "," + std::to_string(uniform(0, 9)));
        design.pJ2 = keep(std::to_string(uniform(1, 4)) + "," + std::to_string(uniform(0, 9)));
        design.B = keep(std::to_string(uniform(0, 1)) + "," + std::to_string(uniform(50, 99)));
        design.KPD = keep("0," + std::to_string(uniform(50, 99)));
        design.Kc = keep("0," + std::to_string(uniform(50, 99)));
        design.Km = keep("0," + std::to_string(uniform(10, 60)));
        design.F = keep(std::to_string(uniform(0, 1) ? 50 : uniform(20, 1000)));
        design.aluminium = uniform(0, 3) == 0;
        design.D = uniform(40, 400);
        design.d = uniform(20, design.D - 10);
        design.h = uniform(10, 200);
        // A leading zero typed into the voltage would bring the mains voltage back.
        design.U1 = keep(
            std::to_string(uniform(1, 400)) + (uniform(0, 1) ? "," + std::to_string(uniform(0, 9)) : ""));
        for (std::size_t row = 0; row < 7; ++row) {
            const bool loaded = uniform(0, 4) != 0;
            design.U2[row] = keep(loaded ? decimal(400, 1) : "0");
            design.I2[row] = keep(loaded ? (uniform(0, 1) ? decimal(9, 2) : decimal(20, 1)) : "0");
        }
        // A wire too thick for the window, or any other report, takes the design out: the
        // reports are checked on their own.
        ScriptRun run;
        if (!run(typed(design)).empty())
            continue;
        ++checked;
        expectTexts(run.form(), design, "seeded design " + std::to_string(n + 1));
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(checked, 100);
}

} // namespace
} // namespace toroid
