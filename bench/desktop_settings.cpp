// What a press pays to follow the desktop's pointer settings: the toolkit's read of them
// over X, with no XSETTINGS manager, and with one whose list is as short as the test's or
// as long as a desktop's (GNOME's manager publishes some forty settings, most of them
// strings). Run on a display (scripts/bench.sh gives it a private one).

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "support/test_window.h"
#include "support/x_settings_manager.h"
#include "support/xsettings_bytes.h"
#include "window_system.h"

namespace {

Display *managerDisplay = nullptr;

void read(benchmark::State &state) {
  std::unique_ptr<XSettingsManager> manager;
  if (state.range(0) >= 0) {
    manager = std::make_unique<XSettingsManager>(managerDisplay);
    XSettingsBytes list;
    for (int k = 0; k < state.range(0); ++k)
      list.string("Gtk/Setting" + std::to_string(k), "a value of some length, as themes have");
    list.integer("Net/DndDragThreshold", 20).integer("Net/DoubleClickTime", 900);
    manager->publish(list.bytes());
  }
  for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    benchmark::DoNotOptimize(glui::window_system::pointerSettings());
  state.SetLabel(state.range(0) < 0 ? "no manager"
                                    : std::to_string(state.range(0) + 2) + " settings");
}

// -1: no manager; otherwise the strings beside the two integers.
BENCHMARK(read)->Arg(-1)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  managerDisplay = XOpenDisplay(nullptr);
  if (!managerDisplay)
    return 1;
  openTestWindow("desktop settings", 100, 100); // current, as in a press
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  XCloseDisplay(managerDisplay);
  return 0;
}
