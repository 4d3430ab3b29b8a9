// The engine's Mat4 and Vec3 against GLM, operation by operation, in one run. GLM runs in both of
// its setups: its SIMD code paths on its aligned types, and its default packed types; for each
// operation the faster of the two in this run is the anchor. After the usual table a summary
// prints the medians of interleaved repetitions and the ratio engine / GLM (below 1: faster).
// Goal: Vec3 normalize at most 1.0.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// GLM's SIMD paths on for its aligned types (glm::aligned_highp); its default types stay packed
// and take its generic code. Both sides are compiled with the same flags.
#define GLM_FORCE_INTRINSICS
#include <glm/glm.hpp>

#include "bench/AnchoredRatios.h"
#include "quillon/math/QLMat4.h"

namespace {
constexpr int kCount = 1024;

// Well-conditioned matrices and non-degenerate vectors, the same numbers for both libraries.
using SimdMat4 = glm::mat<4, 4, float, glm::aligned_highp>;
using SimdVec3 = glm::vec<3, float, glm::aligned_highp>;
using PackedMat4 = glm::mat<4, 4, float, glm::packed_highp>;
using PackedVec3 = glm::vec<3, float, glm::packed_highp>;

// One GLM setup: its matrix, vector and point types.
template <glm::qualifier Q>
struct GlmSetup {
    using Mat4 = glm::mat<4, 4, float, Q>;
    using Vec3 = glm::vec<3, float, Q>;
    using Vec4 = glm::vec<4, float, Q>;
};

struct Inputs {
    std::vector<quillon::Mat4> ql;
    std::vector<SimdMat4> gl;
    std::vector<PackedMat4> pl;
    std::vector<quillon::Vec3> qv;
    std::vector<SimdVec3> gv;
    std::vector<PackedVec3> pv;
    Inputs() {
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        };
        for (int i = 0; i < kCount; ++i) {
            quillon::Mat4 m;
            SimdMat4 g(1.0f);
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    const float v = next() + (r == c ? 4.0f : 0.0f);
                    m.m[c * 4 + r] = v;
                    g[c][r] = v;
                }
            }
            ql.push_back(m);
            gl.push_back(g);
            pl.push_back(PackedMat4(g));
            const float x = next(), y = next(), z = next() + 2.0f;
            qv.emplace_back(x, y, z);
            gv.emplace_back(x, y, z);
            pv.emplace_back(x, y, z);
        }
    }
};

const Inputs& inputs() {
    static const Inputs in;
    return in;
}

// The inputs in one GLM setup's types.
template <glm::qualifier Q>
const auto& glmMatrices() {
    if constexpr (Q == glm::aligned_highp) return inputs().gl;
    else return inputs().pl;
}
template <glm::qualifier Q>
const auto& glmVectors() {
    if constexpr (Q == glm::aligned_highp) return inputs().gv;
    else return inputs().pv;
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

template <glm::qualifier Q>
void Mat4Multiply_glm(benchmark::State& state) {
    const auto& gl = glmMatrices<Q>();
    typename GlmSetup<Q>::Mat4 dst;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            dst = gl[i] * gl[(i + 1) & (kCount - 1)];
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

template <glm::qualifier Q>
void Mat4Inverse_glm(benchmark::State& state) {
    const auto& gl = glmMatrices<Q>();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            typename GlmSetup<Q>::Mat4 m = glm::inverse(gl[i]);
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

template <glm::qualifier Q>
void Mat4TransformPoint_glm(benchmark::State& state) {
    const auto& gl = glmMatrices<Q>();
    const auto& gv = glmVectors<Q>();
    typename GlmSetup<Q>::Vec3 dst;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            dst = typename GlmSetup<Q>::Vec3(gl[i] * typename GlmSetup<Q>::Vec4(gv[i], 1.0f));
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

template <glm::qualifier Q>
void Vec3Normalize_glm(benchmark::State& state) {
    const auto& gv = glmVectors<Q>();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            typename GlmSetup<Q>::Vec3 v = glm::normalize(gv[i]);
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

template <glm::qualifier Q>
void Vec3Cross_glm(benchmark::State& state) {
    const auto& gv = glmVectors<Q>();
    typename GlmSetup<Q>::Vec3 dst;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            dst = glm::cross(gv[i], gv[(i + 1) & (kCount - 1)]);
            benchmark::DoNotOptimize(dst);
        }
    }
    setItems(state);
}

// Each operation: the engine, GLM's SIMD setup, GLM's default setup.
#define QUILLON_MATH_BENCH(op)                                                               \
    BENCHMARK(op##_quillon);                                                                 \
    BENCHMARK_TEMPLATE(op##_glm, glm::aligned_highp)->Name(#op "_glm_simd");               \
    BENCHMARK_TEMPLATE(op##_glm, glm::packed_highp)->Name(#op "_glm_default")
QUILLON_MATH_BENCH(Mat4Multiply);
QUILLON_MATH_BENCH(Mat4Inverse);
QUILLON_MATH_BENCH(Mat4TransformPoint);
QUILLON_MATH_BENCH(Vec3Normalize);
QUILLON_MATH_BENCH(Vec3Cross);

}  // namespace

int main(int argc, char** argv) {
    std::vector<zestrel::bench::AnchorPair> pairs;
    for (const char* op : {"Mat4Multiply", "Mat4Inverse", "Mat4TransformPoint", "Vec3Normalize", "Vec3Cross"})
        pairs.push_back({std::string(op) + "_quillon", std::string(op) + "_glm_simd|" + op + "_glm_default", op});
    return zestrel::bench::runAnchored(argc, argv, "engine math vs GLM in its faster setup per operation (below 1: faster)",
                                       std::move(pairs));
}
