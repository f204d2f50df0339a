// Times the order data map's way through the shared section: serialising a
// map of just under 1,000,000 bytes (a few hundred head keys and a large
// compressed DATA value), loading it back from the section's bytes, and the
// compression of DATA on its own. Goal: serialise and load under 5 ms each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/runtiming.h"
#include "datamap/compression.h"
#include "datamap/memorymappedstream.h"
#include "datamap/csvformat.h"

namespace {

// Size of the section in bytes: the binary search keeps the serialised map strictly below it, and
// each load copies exactly this many bytes.
constexpr int32_t kMapSize = 1000000;
// Records ahead of DATA; with DATA appended last, a built map has 301 records, the count the final
// check expects back from a load.
constexpr int kHeadKeys = 300;
// Each timed step runs 60 times; sp::bench::Time sorts the 60 results and reports the one at index
// 30 as the median.
constexpr int kRuns = 60;

// Order lines as the grid saves them: fields of text and numbers.
std::string OrderLines(int rows) {
  // The fixed seed makes equal row counts give identical text, so OrderLines(low) after the search
  // rebuilds exactly the data whose size the search measured.
  std::mt19937 random(42);
  std::string text;
  for (int i = 0; i < rows; ++i) {
    text += std::to_string(i + 1) + "\t" + std::to_string(random() % 500) + "\tStk\tArtikel " +
            std::to_string(random() % 100000) + "\tAusf\xFChrung " + std::to_string(random() % 97) + "\t" +
            std::to_string(random()) + "\t" + std::to_string(random() % 100000) + "," +
            std::to_string(random() % 100) + "\t19\r\n";
  }
  return text;
}

// Round trip through two memory streams. Used both to fill DATA and, timed on its own, for
// compressing DATA.
std::string Compress(const std::string& bytes) {
  sp::TMemoryStream source(bytes), destination;
  sp::CompressToStream(source, destination);
  return destination.Bytes();
}

// The load side calls this too, so the table that LoadTableFromCsv fills has the same three fields
// the serialised map was built with.
void DefineMap(sp::TMemTable& map) {
  map.AddField("Ident", sp::TFieldType::ftString, 200);
  map.AddField("ValueA", sp::TFieldType::ftBlob);
  map.AddField("ValueB", sp::TFieldType::ftString, 200);
}

// The compressed bytes go into the blob field through SetAsString. Each head value holds quotes, a
// line break and a percent sign, so the serialised text has to carry them.
sp::TMemTable BuildMap(const std::string& compressedData) {
  sp::TMemTable map;
  DefineMap(map);
  for (int i = 0; i < kHeadKeys; ++i) {
    map.Append();
    map.FieldByName("Ident").SetAsString("InfoKey-" + std::to_string(i));
    map.FieldByName("ValueB").SetAsString("Wert " + std::to_string(i * 7919) + " mit \"Anf\xFChrung\"\r\n%");
    map.Post();
  }
  map.Append();
  map.FieldByName("Ident").SetAsString("DATA");
  map.FieldByName("ValueA").SetAsString(compressedData);
  map.Post();
  return map;
}

using sp::bench::TFigures;

// Fixes the run count at kRuns for every step of this bench.
TFigures Time(const std::function<void()>& action) { return sp::bench::Time(kRuns, action); }

// Only the median is compared with the 5 ms goal; steps passed with hasGoal false print no
// verdict.
void Print(const char* what, TFigures f, bool hasGoal) {
  std::printf("%-34s median %7.3f ms   min %7.3f ms%s\n", what, f.median, f.min,
              hasGoal ? (f.median < 5.0 ? "   (goal < 5 ms: met)" : "   (goal < 5 ms: MISSED)") : "");
}

}  // namespace

int main() {
  // The largest number of order lines whose map still fits the section.
  int low = 1, high = 200000;
  // Invariant: low fits, and nothing above high fits. Mid rounds up: with low 1 and high 2, mid is
  // 2, so a fit sets low to 2 and a miss sets high to 1, and the loop ends either way. Rounding
  // down would leave low unchanged on a fit and never end. Each probe generates, compresses and
  // serialises mid lines, about 18 times for 200,000.
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    if (sp::TableToCsv(BuildMap(Compress(OrderLines(mid))), sp::TCsvVariant::Map).size() < kMapSize) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  const std::string data = OrderLines(low);
  const std::string compressed = Compress(data);
  sp::TMemTable map = BuildMap(compressed);
  const std::string text = sp::TableToCsv(map, sp::TCsvVariant::Map);
  std::printf("map: %d keys, DATA %zu bytes (%d order lines) compressed to %zu bytes; serialised %zu bytes\n",
              map.RecordCount(), data.size(), low, compressed.size(), text.size());

  // The section as the host provides it.
  const std::string name = "Local\\sheetpull-bench-" + std::to_string(::getpid());
  // The pid in the name keeps benches that run at the same time from sharing a section. The host
  // side creates and maps it; the stream below opens the same section by name.
  sp::TSharedSection host;
  if (host.Create(name, kMapSize) != 0 || host.MapView() != 0) {
    std::fprintf(stderr, "cannot create the shared section\n");
    return 1;
  }
  sp::TMemoryMappedFileStream section(name, kMapSize, sp::TMemoryMappedFileStream::fmOpenReadWrite);
  // A whole section of zeros, written before each text so nothing from an earlier, longer write
  // stays behind it.
  const std::string zeros(kMapSize, '\0');

  std::string serialised;
  // The lambda leaves the last run's text in serialised, which the write step then uses, so this
  // step has to run first.
  Print("serialise map (TableToCsv)", Time([&] { serialised = sp::TableToCsv(map, sp::TCsvVariant::Map); }), true);
  Print("write to section (zero + text)", Time([&] {
          section.SetPosition(0);
          section.WriteBuffer(zeros.data(), kMapSize);
          section.SetPosition(0);
          section.WriteBuffer(serialised.data(), static_cast<int64_t>(serialised.size()));
        }), false);

  // Holds the record count of the last load, for the check after the timings.
  size_t loadedRecords = 0;
  // Copies all 1,000,000 bytes, zeros after the text included, not just the text, then rewinds the
  // memory stream before parsing.
  Print("load map from 1,000,000 bytes", Time([&] {
          sp::TMemoryStream bytes;
          section.SetPosition(0);
          bytes.CopyFrom(section, kMapSize);
          bytes.SetPosition(0);
          sp::TMemTable loaded;
          DefineMap(loaded);
          sp::LoadTableFromCsv(loaded, bytes, sp::TCsvVariant::Map);
          loadedRecords = static_cast<size_t>(loaded.RecordCount());
        }), true);
  // Compresses the raw order lines, not the map; the result is thrown away.
  Print("compress DATA", Time([&] { Compress(data); }), false);
  Print("decompress DATA", Time([&] {
          sp::TMemoryStream source(compressed), destination;
          sp::DecompressToStream(source, destination);
        }), false);
  section.Close();
  // A load that lost records still prints its time, but the program then fails with exit code 1.
  if (loadedRecords != static_cast<size_t>(map.RecordCount())) {
    std::fprintf(stderr, "loaded %zu records, expected %d\n", loadedRecords, map.RecordCount());
    return 1;
  }
  return 0;
}
