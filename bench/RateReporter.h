// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

/// Console output as usual, plus the best items per second of every
/// benchmark over its repetitions by name, for the comparison tables the
/// benchmarks print at their end. On a shared machine a run is only ever
/// slowed down: the best repetition is the closest to what the code does.
/// A benchmark's own counters are kept too, every repetition's value, for
/// a benchmark that compares within itself.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue; // means and medians of the repetitions
            for (const auto& [name, counter] : run.counters) {
                if (name == "items_per_second") {
                    double& rate = m_rates[run.run_name.str()];
                    rate = std::max(rate, counter.value);
                } else {
                    m_counters[run.run_name.str()][name].push_back(counter.value);
                }
            }
        }
    }
    std::map<std::string, double> m_rates;
    std::map<std::string, std::map<std::string, std::vector<double>>> m_counters;
};

/// The command line of a comparing benchmark: unless it says otherwise,
/// every benchmark runs in several repetitions, interleaved with the others
/// in random order, so that a machine slowing down and speeding up again
/// affects each side of a comparison alike.
class ComparingArguments {
public:
    ComparingArguments(int argc, char** argv)
    {
        bool repetitions = false;
        bool interleaving = false;
        for (int i = 0; i < argc; ++i) {
            repetitions = repetitions || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
            interleaving = interleaving || std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
            m_argv.push_back(argv[i]);
        }
        if (!repetitions)
            m_argv.push_back(m_repetitions);
        if (!interleaving)
            m_argv.push_back(m_interleaving);
        m_argc = static_cast<int>(m_argv.size());
        m_argv.push_back(nullptr);
    }
    int* Argc() { return &m_argc; }
    char** Argv() { return m_argv.data(); }

private:
    char m_repetitions[32] = "--benchmark_repetitions=5";
    char m_interleaving[48] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> m_argv;
    int m_argc = 0;
};
