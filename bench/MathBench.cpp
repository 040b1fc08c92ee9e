// Transforming and composing matrices is the inner loop of skeleton posing and of every
// absolute-matrix query during a frame.
#include <benchmark/benchmark.h>

#include "glscene/math/VectorGeometry.h"

namespace {

void BM_MatrixMultiply(benchmark::State& state) {
  TMatrix a = CreateRotationMatrix(VectorNormalize({1, 2, 3}), 0.5f);
  const TMatrix b = CreateTranslationMatrix({1, 2, 3});
  for (auto _ : state) {
    a = MatrixMultiply(a, b);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_MatrixMultiply);

void BM_MatrixInvert(benchmark::State& state) {
  const TMatrix m = MatrixMultiply(CreateRotationMatrix(VectorNormalize({1, 2, 3}), 0.5f), CreateTranslationMatrix({1, 2, 3}));
  for (auto _ : state) benchmark::DoNotOptimize(MatrixInvert(m));
}
BENCHMARK(BM_MatrixInvert);

}  // namespace
