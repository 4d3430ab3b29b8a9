// The engine's Mat4 and Vec3 against GLM with its SIMD path on, operation by operation, in one
// run. After the usual table a summary prints the medians of interleaved repetitions and the
// ratio engine / GLM (below 1: faster).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// GLM at its best: its SIMD code paths on, for its default (then aligned) types. Both sides are
// compiled with the same flags.
#define GLM_FORCE_INTRINSICS
#define GLM_FORCE_DEFAULT_ALIGNED_GENTYPES
#include <glm/glm.hpp>

#include "bench/AnchoredRatios.h"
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
        // The inverted copy, as glm::inverse gives one.
        for (int i = 0; i < kCount; ++i) {
            quillon::Mat4 m = in.ql[i].getInversed();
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<zestrel::bench::AnchorPair> pairs;
    for (const char* op : {"Mat4Multiply", "Mat4Inverse", "Mat4TransformPoint", "Vec3Normalize", "Vec3Cross"})
        pairs.push_back({std::string(op) + "_quillon", std::string(op) + "_glm", op});
    return zestrel::bench::runAnchored(argc, argv, "engine math vs GLM, per batch of operations (below 1: faster)",
                                       std::move(pairs));
}
