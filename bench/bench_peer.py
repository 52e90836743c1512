"""What the side-by-side benchmark scripts share: timing a Python peer and
reading the medians of a Google Benchmark program."""
import json
import subprocess
import time


def best_of(fn, repeats=15):
    """The best of `repeats` runs of fn, in ms."""
    best = float("inf")
    for _ in range(repeats):
        t0 = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - t0)
    return best * 1000.0


def benchmark_medians(program, full_names=False, field="real_time"):
    """Runs the benchmark program five times; the median real time (ms) of
    each benchmark by name (without its arguments unless full_names), or
    the median of another field (a counter of the benchmark)."""
    out = subprocess.run([program, "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true"], check=True, capture_output=True, text=True)
    def name(run):
        return run.replace("/real_time", "") if full_names else run.split("/")[0]
    return {name(b["run_name"]): b[field]
            for b in json.loads(out.stdout)["benchmarks"] if b.get("aggregate_name") == "median" and field in b}
