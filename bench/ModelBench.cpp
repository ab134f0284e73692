// The model's cascades, one input at a time, on the full design.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/FullDesign.h"
#include "bench/Latencies.h"

namespace toroid::bench {
namespace {

// A keystroke cascade should take under 0.3 % of a 60 Hz frame.
constexpr double kKeystrokeTarget = 50e-6;

// An error or a message in a measured input means the benchmark measures the wrong path.
bool cleanOrSkip(benchmark::State &state, const Seen &seen)
{
    if (seen.errors == 0 && seen.messages == 0)
        return true;
    state.SkipWithError(("unexpected report: " + seen.lastReport).c_str());
    return false;
}

// One digit typed over the last one of a field, with the cascade its OnChange starts.
template <class FieldOf> void keystroke(benchmark::State &state, FieldOf fieldOf, int page)
{
    Seen seen;
    const std::unique_ptr<TForm1> form = fullDesign(seen);
    if (page != 0)
        showPage(*form, page);
    Edit &field = fieldOf(*form);
    form->focusByKeyboard(field);
    Latencies latencies(state);
    const std::uint64_t before = form->dispatchCount();
    for (auto _ : state)
        latencies.time([&] { retypeLastCharacter(*form, field, '2', '3'); });
    reportEvents(state, form->dispatchCount() - before);
    latencies.report(kKeystrokeTarget);
    cleanOrSkip(state, seen);
}

// The height, 32 and 33 mm in turn.
void BM_CoreHeightKeystroke(benchmark::State &state)
{
    keystroke(
        state, [](TForm1 &form) -> Edit & { return form.edH; }, 0);
}
BENCHMARK(BM_CoreHeightKeystroke)->UseManualTime();

// The current of the first secondary, a single character: 2 and 3 A in turn; the load
// power and the whole design follow.
void BM_SecondaryCurrentKeystroke(benchmark::State &state)
{
    keystroke(
        state, [](TForm1 &form) -> Edit & { return form.edI2[0]; }, 0);
}
BENCHMARK(BM_SecondaryCurrentKeystroke)->UseManualTime();

// The induction, 1,2 and 1,3 T in turn.
void BM_CoefficientKeystroke(benchmark::State &state)
{
    keystroke(
        state, [](TForm1 &form) -> Edit & { return form.edB; }, 1);
}
BENCHMARK(BM_CoefficientKeystroke)->UseManualTime();

// A click on the other tab of the first two pages: FormActivate and the whole design.
void BM_PageSwitch(benchmark::State &state)
{
    Seen seen;
    const std::unique_ptr<TForm1> form = fullDesign(seen);
    showPage(*form, 0);
    Latencies latencies(state);
    int page = 0;
    const std::uint64_t before = form->dispatchCount();
    for (auto _ : state) {
        page = 1 - page;
        latencies.time([&] { form->clickTab(page); });
    }
    reportEvents(state, form->dispatchCount() - before);
    latencies.report(kKeystrokeTarget);
    cleanOrSkip(state, seen);
}
BENCHMARK(BM_PageSwitch)->UseManualTime();

// Enter in a wire calculator field whose value has just changed, with the sample complete:
// the conversion from that field. Only the Enter is timed, not the digit before it.
void BM_WireEnterKeystroke(benchmark::State &state, Edit TForm1::*fieldOf)
{
    Seen seen;
    const std::unique_ptr<TForm1> form = fullDesign(seen);
    wireSample(*form);
    Edit &field = (*form).*fieldOf;
    form->focusByKeyboard(field);
    Latencies latencies(state);
    std::uint64_t events = 0;
    for (auto _ : state) {
        retypeLastCharacter(*form, field, '1', '2');
        const std::uint64_t before = form->dispatchCount();
        latencies.time([&] { form->pressKey(field, kKeyEnter, {}); });
        events += form->dispatchCount() - before;
    }
    reportEvents(state, events);
    latencies.report(kKeystrokeTarget);
    cleanOrSkip(state, seen);
}
BENCHMARK_CAPTURE(BM_WireEnterKeystroke, edSe4enie, &TForm1::edSe4enie)->UseManualTime();
BENCHMARK_CAPTURE(BM_WireEnterKeystroke, edDiametr, &TForm1::edDiametr)->UseManualTime();
BENCHMARK_CAPTURE(BM_WireEnterKeystroke, edDlina, &TForm1::edDlina)->UseManualTime();
BENCHMARK_CAPTURE(BM_WireEnterKeystroke, edMassa, &TForm1::edMassa)->UseManualTime();
BENCHMARK_CAPTURE(BM_WireEnterKeystroke, edSoprotivlenie, &TForm1::edSoprotivlenie)->UseManualTime();

// The form built, OnCreate, and the first activation; not its destruction.
void BM_StartUp(benchmark::State &state)
{
    Latencies latencies(state);
    std::uint64_t events = 0;
    Seen seen;
    for (auto _ : state) {
        std::unique_ptr<TForm1> form;
        latencies.time([&] { form = startedForm(seen); });
        events += form->dispatchCount();
    }
    reportEvents(state, events);
    latencies.report(0);
    cleanOrSkip(state, seen);
}
BENCHMARK(BM_StartUp)->UseManualTime();

} // namespace
} // namespace toroid::bench
