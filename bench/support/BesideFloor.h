#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace plenko::bench {

// Floors taken again in every round of a benchmark, just before its subject and with the benchmark's clock
// stopped, so that a busy machine weighs on both alike. For each floor name, the counters name_ms (the median
// floor) and x_name (the median of each round's subject over that round's floor).
class BesideFloor {
public:
    template <typename Work>
    void floor(benchmark::State& state, const std::string& name, Work&& work)
    {
        state.PauseTiming();
        floors[name].push_back(secondsOf(work));
        state.ResumeTiming();
    }
    template <typename Work>
    void subject(Work&& work)
    {
        subjects.push_back(secondsOf(work));
    }
    void report(benchmark::State& state) const
    {
        for (const auto& [name, times] : floors) {
            std::vector<double> ratios;
            for (std::size_t i = 0; i < subjects.size() && i < times.size(); ++i)
                ratios.push_back(subjects[i] / times[i]);
            state.counters[name + "_ms"] = median(times) * 1000;
            state.counters["x_" + name] = median(ratios);
        }
    }

    template <typename Work>
    static double secondsOf(Work&& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    static double median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> floors;
    std::vector<double> subjects;
};

} // namespace plenko::bench
