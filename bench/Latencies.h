#pragma once

// Times each iteration on its own, so that a benchmark reports the median and the tail of
// single inputs, not only their mean, and how the median compares with its target.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace toroid::bench {

class Latencies {
public:
    explicit Latencies(benchmark::State &state) : m_state(state) { m_samples.reserve(1 << 16); }

    // Runs one input and takes its time as the iteration's (UseManualTime).
    template <class Input> void time(Input &&input)
    {
        const auto start = std::chrono::steady_clock::now();
        input();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        m_state.SetIterationTime(seconds);
        m_samples.push_back(seconds);
    }

    // Median, 99th percentile and worst, in microseconds; `target_ratio` is the median over
    // the target (below 1 meets it).
    void report(double targetSeconds)
    {
        if (m_samples.empty())
            return;
        std::sort(m_samples.begin(), m_samples.end());
        const auto at = [&](double q) {
            return m_samples[static_cast<std::size_t>(q * static_cast<double>(m_samples.size() - 1))];
        };
        m_state.counters["p50_us"] = at(0.5) * 1e6;
        m_state.counters["p99_us"] = at(0.99) * 1e6;
        m_state.counters["max_us"] = m_samples.back() * 1e6;
        if (targetSeconds > 0)
            m_state.counters["target_ratio"] = at(0.5) / targetSeconds;
    }

private:
    benchmark::State &m_state;
    std::vector<double> m_samples;
};

// Events the form dispatched per iteration.
inline void reportEvents(benchmark::State &state, std::uint64_t events)
{
    state.counters["events"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}

} // namespace toroid::bench
