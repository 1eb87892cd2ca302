// The settings store at its largest: a 4 MB user.reg read and written back, in memory and
// through the store with its durable replacement of the file. Files go to $BENCH_OUT.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/store/x11_registry.h"

namespace {

std::string output(const std::string& name) {
  const char* v = std::getenv("BENCH_OUT");
  return std::string(v ? v : ".") + "/" + name;
}

// A store of nearly the read limit. "lines": one binary value over 4 MB of continuation
// lines, the most line ends the writer has to give; "text": a string with line breaks,
// which the writer turns into hex(1) data; "values": 60,000 short string values.
std::string largestStore(const std::string& shape) {
  const std::size_t limit = x11::kStoreFileLimit - 4096;
  std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n";
  if (shape == "lines") {
    text += "\"Blob\"=hex:00";
    for (std::size_t i = 1; text.size() < limit; ++i) text += i % 24 == 0 ? ",\\\r\n  5a" : ",5a";
    text += "\r\n";
  } else if (shape == "text") {
    x11::RegistryKeys keys{{x11::kDesktopKeyPath, {{"Text", true, std::string(limit / 7, '\n')}}}};
    text = x11::serializeRegistryText(keys);
  } else {
    for (int i = 0; text.size() < limit; ++i) text += "\"Value" + std::to_string(i) + "\"=\"C:\\\\Users\\\\ann\\\\currwall.bmp\"\r\n";
  }
  return text;
}

void ParseAndSerialize(benchmark::State& state, const char* shape) {
  const std::string text = largestStore(shape);
  for (auto _ : state) {
    const auto keys = x11::parseRegistryText(text);
    if (!keys) {
      state.SkipWithError("the store does not parse");
      return;
    }
    benchmark::DoNotOptimize(x11::serializeRegistryText(*keys));
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

// What the program does at a refresh: the store is read, a value changes, and the file is
// replaced whole and flushed to the disk.
void ReadAndWriteBack(benchmark::State& state, const char* shape) {
  const std::string path = output(std::string("store-") + shape + ".reg");
  std::ofstream(path, std::ios::binary) << largestStore(shape);
  int n = 0;
  for (auto _ : state) {
    x11::RegistryStore store(path);
    if (store.writeString(x11::kDesktopKeyPath, "WallpaperStyle", std::to_string(n++ % 3)) != 0) {
      state.SkipWithError("the store was not written");
      return;
    }
  }
}

}  // namespace

BENCHMARK_CAPTURE(ParseAndSerialize, lines, "lines")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseAndSerialize, text, "text")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseAndSerialize, values, "values")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAndWriteBack, lines, "lines")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ReadAndWriteBack, text, "text")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ReadAndWriteBack, values, "values")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
