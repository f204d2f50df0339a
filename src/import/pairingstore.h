// The pairings of supplier layouts: the text a line names its article by
// (the supplier's article number, or its first description when it has
// none) and the ID of the article in the host's article table it stands
// for, so that an article the lookup did not find is found the next time.
// Pairings belong to a rules store entry (rulesstore.h: the layout key, or
// it with a suffix when several suppliers' layouts share sheet names), not
// to the sheet names alone, so that one supplier's article number never
// finds another's pairing.
// One file per host installation beside the rules store, "Zuordnung.txt"
// in "DazirAzaortStore/", a TStoreFile (import/storefile.h: trusted only
// when whole, lock, merge, atomic replace, an unreadable file kept aside)
// with the fields HASH (the entry key, String 50), TEXT (Memo) and ID
// (String 50); docs/formats/pairings.md describes it.
//
// The article table itself is never written. Nothing raises but allocation
// failures. Owner thread; not thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "import/storefile.h"

namespace sp {

inline constexpr std::string_view kPairingFileName = "Zuordnung.txt";

// TEXT → ID of one store entry.
using TPairings = std::unordered_map<std::string, std::string>;

// The pairings file beside the rules store file `storeFileName`.
std::string PairingFileName(std::string_view storeFileName);

class TPairingStore {
 public:
  explicit TPairingStore(std::string fileName);

  const std::string& FileName() const { return file_.FileName(); }
  // The pairings of the store entry `entryKey`; none when the file is
  // missing or untrusted. A text paired twice keeps its last pairing.
  TPairings PairingsOfEntry(std::string_view entryKey);
  // Pairs `text` with the article `id` in `entryKey`, replacing its former
  // pairing in its place. False when the file could not be written (or was
  // unreadable and could not be kept, or the lock was not to be had).
  bool Pair(std::string_view entryKey, std::string_view text, std::string_view id);
  // Removes the pairing of `text` in `entryKey`; false as Pair, and when
  // there was none (the file then untouched).
  bool Unpair(std::string_view entryKey, std::string_view text);
  // Gives the store entry `entryKey`, just made, exactly `pairings` (in the
  // order of their texts), dropping what an earlier entry of the same key,
  // since deleted from the rules store, left. True when the file holds them
  // (also when nothing had to change); false as Pair.
  bool StartEntry(std::string_view entryKey, const TPairings& pairings);

 private:
  TStoreFile file_;
};

}  // namespace sp
