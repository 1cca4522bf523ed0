#pragma once
// The benchmark groups of bench_layer; each registers its cases with Google
// Benchmark under names "group/engine/method".
namespace benchlayer {

struct BenchConfig;
class BenchDatabases;

void registerInsertBenchmarks(const BenchConfig& config, BenchDatabases& databases);
void registerLookupBenchmarks(const BenchConfig& config, BenchDatabases& databases);
void registerOpenCloseBenchmarks(const BenchConfig& config, BenchDatabases& databases);

} // namespace benchlayer
