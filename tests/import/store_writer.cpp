// Saves the entries <prefix>0 .. <prefix><count - 1> into a rules store, one
// save each, as a module does on every "Übernehmen": a writer of the test of
// two processes saving into one store at once.
// Usage: store_writer STORE PREFIX COUNT; exits 1 after the first failed save.
#include <cstdio>
#include <string>

#include "import/rulesstore.h"
#include "support/text1252.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  sp::TRulesStore store(sp::Utf8ToAnsi(argv[1]));
  const int count = std::stoi(argv[3]);
  for (int i = 0; i < count; ++i) {
    const std::string key = argv[2] + std::to_string(i);
    if (!store.SaveRulesForLayout(key, "rows of " + key)) {
      std::fprintf(stderr, "saving %s failed\n", key.c_str());
      return 1;
    }
  }
  return 0;
}
