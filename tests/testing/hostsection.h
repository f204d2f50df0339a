// The host's side of one order map section for tests: created (unique name,
// 0600, zero-filled), mapped, and removed when the object goes (or earlier,
// by Remove).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "datamap/csvformat.h"
#include "datamap/memtable.h"
#include "datamap/ordermap.h"
#include "platform/sharedsection.h"
#include "testing/sectionnames.h"

namespace sp::testing {

class THostSection {
 public:
  explicit THostSection(int64_t size = kOrderMapSize, const std::string& tag = "map")
      : name_(UniqueSectionName(tag)) {
    EXPECT_EQ(section_.Create(name_, size), 0);
    EXPECT_EQ(section_.MapView(), 0);
  }
  const std::string& Name() const { return name_; }
  // Removes the name, as a host does that gives up on the order; with
  // `again` a new zero-filled section of the same size then takes the name.
  void Remove(bool again = false) {
    const int64_t size = section_.ViewSize();
    EXPECT_EQ(section_.Close(), 0);
    if (!again) return;
    EXPECT_EQ(section_.Create(name_, size), 0);
    EXPECT_EQ(section_.MapView(), 0);
  }
  std::string Bytes() const { return std::string(section_.View(), static_cast<size_t>(section_.ViewSize())); }
  // Writes `bytes` at offset 0 (cut to the section); the rest stays.
  void Fill(const std::string& bytes) {
    std::copy_n(bytes.begin(), std::min<int64_t>(static_cast<int64_t>(bytes.size()), section_.ViewSize()),
                section_.View());
  }
  void Put(const TMemTable& map) { Fill(TableToCsv(map, TCsvVariant::Map)); }
  // The map the section holds now.
  TMemTable Read() const {
    TMemTable map;
    DefineOrderMapFields(map);
    LoadTableFromCsv(map, std::string_view(section_.View(), static_cast<size_t>(section_.ViewSize())),
                     TCsvVariant::Map);
    return map;
  }

 private:
  std::string name_;
  TSharedSection section_;
};

}  // namespace sp::testing
