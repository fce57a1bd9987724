#pragma once
// Every allocation of the benchmark process is counted (CountingAllocator.cpp
// replaces the global operator new): a benchmark reads the count before and
// after what it measures.
namespace benchsupport {

long allocationsSoFar();

}  // namespace benchsupport
