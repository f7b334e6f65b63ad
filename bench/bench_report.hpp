#pragma once
// The one line every benchmark figure ends in, read by scripts/run-benchmarks for its summary:
//   bench: NAME VALUE UNIT aim OP AIM met|missed        (OP <= or >=)
//
//   report(name, value, unit, op, aim)   prints the line now
//   Figures                              keeps figures and prints them when it goes (at the end of
//                                        the program, after the benchmark library's table)
//   quick()                              true under `make bench QUICK=1` (TF_BENCH_QUICK=1):
//                                        programs shorten their own fixed loops

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace tf::bench {

/// Prints one figure beside its aim. A negative value means "not measured in this run" (the
/// benchmark was filtered out) and prints nothing.
inline void report(const char* name, double value, const char* unit, const char* op, double aim) {
    if (value < 0) return;
    const bool met = op[0] == '<' ? value <= aim : value >= aim;
    std::printf("bench: %s %.3g %s aim %s %g %s\n", name, value, unit, op, aim, met ? "met" : "missed");
    std::fflush(stdout);
}

/// Figures set while the benchmarks run (the last set of a name wins: the library's last, longest
/// run), printed in name order when this object is destroyed.
class Figures {
public:
    void set(const std::string& name, double value, const char* unit, const char* op, double aim) {
        figures_[name] = {value, unit, op, aim};
    }
    void print() {
        for (const auto& [name, f] : figures_)
            report(name.c_str(), f.value, f.unit, f.op, f.aim);
        figures_.clear();
    }
    ~Figures() { print(); }

private:
    struct Figure {
        double value;
        const char* unit;
        const char* op;
        double aim;
    };
    std::map<std::string, Figure> figures_;
};

/// Whether this is the short run of `make bench QUICK=1`.
inline bool quick() {
    const char* q = std::getenv("TF_BENCH_QUICK");
    return q && std::strcmp(q, "0") != 0 && *q;
}

} // namespace tf::bench
