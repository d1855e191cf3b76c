#pragma once
// What the windowed render benchmarks measure each frame and report at the end: the median
// frame rate and frame time, this thread's CPU time in the frame, the render phase (drawing
// and presenting), and what the last frame drew.
//
//   FrameSamples samples;
//   for (auto _ : state) {
//     samples.Begin();
//     ...move things, engine.Step(...)...
//     samples.End(renderSystem);
//   }
//   samples.Report(state, renderSystem);   // PARKHAND_BENCH_SCREENSHOT=file.png keeps a frame

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/render/render_system.h"
#include "platform/render/window.h"

namespace bench {

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

inline double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

class FrameSamples {
 public:
  void Begin() {
    _start = std::chrono::steady_clock::now();
    _cpuStart = ThreadCpuMs();
  }

  void End(const ph::RenderSystem& render) {
    _cpuMs.push_back(ThreadCpuMs() - _cpuStart);
    _frameMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start)
            .count());
    _renderMs.push_back(render.RenderPhaseMilliseconds());
  }

  void Report(benchmark::State& state, ph::RenderSystem& render) const {
    const ph::FrameStats& st = render.Stats();
    const double frame = Median(_frameMs);
    state.counters["fps_median"] = frame > 0 ? 1000.0 / frame : 0;
    state.counters["frame_ms_median"] = frame;
    // On a software rasteriser this is mostly the driver's geometry work on this thread.
    state.counters["cpu_ms_median"] = Median(_cpuMs);
    state.counters["render_phase_ms_median"] = Median(_renderMs);
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["mesh_parts"] = st.meshInstances;
    state.counters["coarse_parts"] = st.coarseInstances;
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["msaa"] = render.GetWindow()->MsaaSamples();
    if (const char* shot = std::getenv("PARKHAND_BENCH_SCREENSHOT")) render.SaveScreenshot(shot);
  }

 private:
  std::chrono::steady_clock::time_point _start;
  double _cpuStart = 0;
  std::vector<double> _frameMs, _cpuMs, _renderMs;
};

}  // namespace bench
