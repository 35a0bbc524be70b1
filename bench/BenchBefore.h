#pragma once
// Figures of an earlier run beside this run's, on one console: give a
// program `--before=FILE`, FILE being what an earlier build of the same
// program wrote with `--benchmark_out=FILE --benchmark_out_format=json`
// (on the same machine, in the same sitting), and each benchmark it also ran
// gets, for each figure the program names, "<figure>_before" (the earlier
// figure, the median of its repetitions) and "<figure>_gain" (how many times
// better this run is: the earlier time over this one, or this rate over the
// earlier). Run the two builds in turn a few times and quote the medians:
// the machine is shared.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace benchbefore {

struct Figure {
    const char* name;  // a user counter, or "real_time" (the benchmark's time)
    bool higherIsBetter;
};

class Reporter : public benchmark::ConsoleReporter {
public:
    explicit Reporter(std::vector<Figure> figures)
        : benchmark::ConsoleReporter(OO_None), figures_(std::move(figures)) {}

    // Takes "--before=FILE" out of the arguments and reads FILE; false (with
    // a line on standard error) when it cannot be read.
    bool takeFlag(int& argc, char** argv) {
        static const char kFlag[] = "--before=";
        bool ok = true;
        int kept = 0;
        for (int i = 0; i < argc; ++i) {
            if (i > 0 && std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0)
                ok = read(argv[i] + sizeof kFlag - 1) && ok;
            else
                argv[kept++] = argv[i];
        }
        argc = kept;
        return ok;
    }

    // The earlier figure of a benchmark, or false.
    bool before(const std::string& benchmark, const std::string& figure, double& value) const {
        auto it = before_.find(benchmark + "\n" + figure);
        if (it == before_.end() || it->second.empty()) return false;
        std::vector<double> values = it->second;
        std::sort(values.begin(), values.end());
        value = values[values.size() / 2];
        return true;
    }

    // How many times better `now` is than `then`.
    static double gain(const Figure& f, double now, double then) {
        if (now <= 0 || then <= 0) return 0.0;
        return f.higherIsBetter ? now / then : then / now;
    }

    void ReportRuns(const std::vector<Run>& reports) override {
        std::vector<Run> runs = reports;
        for (Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            for (const Figure& f : figures_) {
                double now = 0, then = 0;
                if (!valueOf(run, f.name, now) || !before(run.benchmark_name(), f.name, then)) continue;
                run.counters[std::string(f.name) + "_before"] = then;
                run.counters[std::string(f.name) + "_gain"] = gain(f, now, then);
            }
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

private:
    static bool valueOf(const Run& run, const std::string& figure, double& value) {
        if (figure == "real_time") {
            value = run.GetAdjustedRealTime();
            return true;
        }
        auto it = run.counters.find(figure);
        if (it == run.counters.end()) return false;
        value = it->second.value;
        return true;
    }

    bool read(const char* path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(text.str().c_str());
        if (!in || doc.HasParseError() || !doc.IsObject() || !doc.HasMember("benchmarks") ||
            !doc["benchmarks"].IsArray()) {
            std::fprintf(stderr, "--before: %s is not the JSON output of a benchmark run\n", path);
            return false;
        }
        for (const auto& b : doc["benchmarks"].GetArray()) {
            if (!b.IsObject() || !b.HasMember("name") || !b["name"].IsString()) continue;
            if (b.HasMember("run_type") && b["run_type"].IsString() &&
                std::strcmp(b["run_type"].GetString(), "iteration") != 0)
                continue;
            for (const Figure& f : figures_) {
                if (b.HasMember(f.name) && b[f.name].IsNumber())
                    before_[std::string(b["name"].GetString()) + "\n" + f.name].push_back(b[f.name].GetDouble());
            }
        }
        return true;
    }

    std::vector<Figure> figures_;
    std::map<std::string, std::vector<double>> before_;  // "benchmark\nfigure" -> values
};

// The program's main: the flag, then the benchmarks on the reporter.
inline int runBenchmarks(int argc, char** argv, Reporter& reporter) {
    if (!reporter.takeFlag(argc, argv)) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace benchbefore
