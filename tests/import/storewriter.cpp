// Saves the entries <prefix>0 .. <prefix><count - 1> into a rules store, one
// save each, as a module does on every "Übernehmen": a writer of the test of
// two processes saving into one store at once. With "pairs", pairs the texts
// <prefix>i with the IDs "id <prefix>i" in the entry "L" of a pairings file
// instead.
// Usage: store_writer STORE PREFIX COUNT [pairs]; exits 1 after the first
// failed save.
//
// Between two saves it pauses a few milliseconds, as no module saves back to
// back: a writer that takes the lock again at once can keep a polling one
// from it past its patience on a loaded machine (seen under ASan beside four
// fuzzers), which would test the lock's fairness instead of the merge.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "import/pairingstore.h"
#include "import/rulesstore.h"
#include "support/text1252.h"

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "pairs")) return 2;
  sp::TRulesStore store(sp::Utf8ToAnsi(argv[1]));
  sp::TPairingStore pairings(sp::Utf8ToAnsi(argv[1]));
  const int count = std::stoi(argv[3]);
  for (int i = 0; i < count; ++i) {
    const std::string key = argv[2] + std::to_string(i);
    const bool saved = argc == 5 ? pairings.Pair("L", key, "id " + key) : store.SaveRulesForLayout(key, "rows of " + key);
    if (!saved) {
      std::fprintf(stderr, "saving %s failed\n", key.c_str());
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  return 0;
}
