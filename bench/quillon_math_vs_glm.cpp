// The engine's Mat4 and Vec3 against GLM, operation by operation, in one run. After the usual
// table a summary prints both times per operation and the ratio engine / GLM (below 1: faster).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "quillon/math/QLMat4.h"

namespace {
constexpr int kCount = 1024;

// Well-conditioned matrices and non-degenerate vectors, the same numbers for both libraries.
struct Inputs {
    std::vector<quillon::Mat4> ql;
    std::vector<glm::mat4> gl;
    std::vector<quillon::Vec3> qv;
    std::vector<glm::vec3> gv;
    Inputs() {
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        };
        for (int i = 0; i < kCount; ++i) {
            quillon::Mat4 m;
            glm::mat4 g(1.0f);
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    const float v = next() + (r == c ? 4.0f : 0.0f);
                    m.m[c * 4 + r] = v;
                    g[c][r] = v;
                }
            }
            ql.push_back(m);
            gl.push_back(g);
            const float x = next(), y = next(), z = next() + 2.0f;
            qv.emplace_back(x, y, z);
            gv.emplace_back(x, y, z);
        }
    }
};

const Inputs& inputs() {
    static const Inputs in;
    return in;
}

void setItems(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kCount);
}

void Mat4Multiply_quillon(benchmark::State& state) {
    const Inputs& in = inputs();
    quillon::Mat4 dst;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            quillon::Mat4::multiply(in.ql[i], in.ql[(i + 1) & (kCount - 1)], &dst);
            benchmark::DoNotOptimize(dst);
        }
    }
    setItems(state);
}

void Mat4Multiply_glm(benchmark::State& state) {
    const Inputs& in = inputs();
    glm::mat4 dst;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            dst = in.gl[i] * in.gl[(i + 1) & (kCount - 1)];
            benchmark::DoNotOptimize(dst);
        }
    }
    setItems(state);
}

void Mat4Inverse_quillon(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            quillon::Mat4 m = in.ql[i];
            benchmark::DoNotOptimize(m.inverse());
            benchmark::DoNotOptimize(m);
        }
    }
    setItems(state);
}

void Mat4Inverse_glm(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            glm::mat4 m = glm::inverse(in.gl[i]);
            benchmark::DoNotOptimize(m);
        }
    }
    setItems(state);
}

void Mat4TransformPoint_quillon(benchmark::State& state) {
    const Inputs& in = inputs();
    quillon::Vec3 dst;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            in.ql[i].transformPoint(in.qv[i], &dst);
            benchmark::DoNotOptimize(dst);
        }
    }
    setItems(state);
}

void Mat4TransformPoint_glm(benchmark::State& state) {
    const Inputs& in = inputs();
    glm::vec3 dst;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            dst = glm::vec3(in.gl[i] * glm::vec4(in.gv[i], 1.0f));
            benchmark::DoNotOptimize(dst);
        }
    }
    setItems(state);
}

void Vec3Normalize_quillon(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            quillon::Vec3 v = in.qv[i];
            v.normalize();
            benchmark::DoNotOptimize(v);
        }
    }
    setItems(state);
}

void Vec3Normalize_glm(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            glm::vec3 v = glm::normalize(in.gv[i]);
            benchmark::DoNotOptimize(v);
        }
    }
    setItems(state);
}

void Vec3Cross_quillon(benchmark::State& state) {
    const Inputs& in = inputs();
    quillon::Vec3 dst;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            quillon::Vec3::cross(in.qv[i], in.qv[(i + 1) & (kCount - 1)], &dst);
            benchmark::DoNotOptimize(dst);
        }
    }
    setItems(state);
}

void Vec3Cross_glm(benchmark::State& state) {
    const Inputs& in = inputs();
    glm::vec3 dst;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            dst = glm::cross(in.gv[i], in.gv[(i + 1) & (kCount - 1)]);
            benchmark::DoNotOptimize(dst);
        }
    }
    setItems(state);
}

BENCHMARK(Mat4Multiply_quillon);
BENCHMARK(Mat4Multiply_glm);
BENCHMARK(Mat4Inverse_quillon);
BENCHMARK(Mat4Inverse_glm);
BENCHMARK(Mat4TransformPoint_quillon);
BENCHMARK(Mat4TransformPoint_glm);
BENCHMARK(Vec3Normalize_quillon);
BENCHMARK(Vec3Normalize_glm);
BENCHMARK(Vec3Cross_quillon);
BENCHMARK(Vec3Cross_glm);

// Keeps the console table and adds the side-by-side summary at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With --benchmark_repetitions the median stands for the operation.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0)) {
                continue;
            }
            const std::string name = run.run_name.function_name;
            const size_t cut = name.rfind('_');
            if (cut == std::string::npos) {
                continue;
            }
            const double nsPerItem = run.GetAdjustedCPUTime() / kCount;  // default unit: ns
            auto& side = name.compare(cut + 1, std::string::npos, "glm") == 0 ? _glm : _quillon;
            if (median || side.count(name.substr(0, cut)) == 0 || !_sawMedian) {
                side[name.substr(0, cut)] = nsPerItem;
            }
            _sawMedian = _sawMedian || median;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        printf("\n%-22s %14s %14s %10s\n", "operation", "quillon ns/op", "glm ns/op", "ratio");
        for (const auto& entry : _quillon) {
            const auto g = _glm.find(entry.first);
            if (g == _glm.end()) {
                continue;
            }
            printf("%-22s %14.3f %14.3f %10.2f\n", entry.first.c_str(), entry.second, g->second,
                   entry.second / g->second);
        }
        fflush(stdout);
    }

private:
    std::map<std::string, double> _quillon;
    std::map<std::string, double> _glm;
    bool _sawMedian = false;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
